include(GNUInstallDirs)

install(TARGETS Tovicut)
install(FILES packaging/tovicut.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/pictures/application.svg RENAME tovicut.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY resources/help DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tovicut)

add_custom_target(bundle VERBATIM
    COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DOUTPUT=${PROJECT_BINARY_DIR}/release
            -P ${PROJECT_SOURCE_DIR}/cmake/MakeBundle.cmake)
add_dependencies(bundle Tovicut)
