# Built against Qt before 6.8 (Debian 12's 6.4): the pieces of compat/ for
# that Qt, and GTK's shell protocol for the modal mark. Goes, with its
# include in ../CMakeLists.txt and the *Qt64.cpp files, with Debian 12.
target_sources(auto_ui PRIVATE compat/AnnouncementQt64.cpp compat/WaylandQt64.cpp compat/WindowBackQt64.cpp)
enable_language(C)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-scanner not found (libwayland-bin)")
endif()
set(gtk_shell_xml ${CMAKE_CURRENT_SOURCE_DIR}/protocols/gtk-shell.xml)
set(gtk_shell_dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
add_custom_command(OUTPUT ${gtk_shell_dir}/gtk-shell-client-protocol.h ${gtk_shell_dir}/gtk-shell-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gtk_shell_dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${gtk_shell_xml} ${gtk_shell_dir}/gtk-shell-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${gtk_shell_xml} ${gtk_shell_dir}/gtk-shell-protocol.c
    DEPENDS ${gtk_shell_xml}
    COMMENT "Generating GTK's shell protocol code"
    VERBATIM)
target_sources(auto_ui PRIVATE ${gtk_shell_dir}/gtk-shell-client-protocol.h ${gtk_shell_dir}/gtk-shell-protocol.c)
target_include_directories(auto_ui PRIVATE ${gtk_shell_dir})
target_link_libraries(auto_ui PRIVATE Qt6::GuiPrivate)
