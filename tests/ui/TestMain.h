#pragma once

#include "Application.h"

#include <QTest>

// A QTest main that sets the application up as the program does.
#define AUTO_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        ui::Application application(argc, argv);                                                             \
        QApplication::setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
