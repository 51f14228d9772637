# Installation as a desktop user expects it:
#   <prefix>/lib/quorvane-tesselo-97/   the program folder: every program, and beside them the
#                                       data they look for there (starter catalog, help, read-me)
#   <prefix>/bin/                       links to the programs a user starts by name
#   <prefix>/share/applications/        desktop entries
#   <prefix>/share/icons/hicolor/       the suite's icon
# Nothing is registered at install time: each user runs kvrnreg (the setup window, or
# "kvrnreg --unattended") to register the servers and add-ins for themselves.
include(GNUInstallDirs)

set(KVRN_INSTALL_PROGRAM_DIR lib/quorvane-tesselo-97)

# Programs of the suite; the add-ins and the stand-in development environment where this tree
# builds them.
set(KVRN_INSTALLED_PROGRAMS kvrneng kvrnedt kvrnlib kvrnabt kvrnreg kvrnrun kvrncat
    kvrnadd kvrnad16 devenv)
set(KVRN_LINKED_PROGRAMS)
foreach(program ${KVRN_INSTALLED_PROGRAMS})
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${KVRN_INSTALL_PROGRAM_DIR})
        list(APPEND KVRN_LINKED_PROGRAMS ${program})
    endif()
endforeach()

install(FILES ${KVRN_PROGRAM_DIR}/KVRN97.MDB ${KVRN_PROGRAM_DIR}/readme.txt
    DESTINATION ${KVRN_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${KVRN_PROGRAM_DIR}/help DESTINATION ${KVRN_INSTALL_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${KVRN_PROGRAM_DIR}/readme.txt
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvane-tesselo-97)
install(FILES ${CMAKE_SOURCE_DIR}/core/ui/icons/quorvane-tesselo-97.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The links and the desktop entries are made when installing, so that they name the prefix the
# installation is given (cmake --install --prefix, or the package's /usr).
set(KVRN_DESKTOP_ENTRIES)
foreach(entry library editor about setup devenv)
    file(READ ${CMAKE_SOURCE_DIR}/desktop/${entry}.desktop.in text)
    string(REGEX MATCH "Exec=@BINDIR@/([a-z0-9]+)" _ "${text}")
    if(TARGET ${CMAKE_MATCH_1})
        list(APPEND KVRN_DESKTOP_ENTRIES ${entry})
    endif()
endforeach()
install(CODE "
    set(KVRN_LINKED_PROGRAMS \"${KVRN_LINKED_PROGRAMS}\")
    set(KVRN_DESKTOP_ENTRIES \"${KVRN_DESKTOP_ENTRIES}\")
    set(KVRN_DESKTOP_SOURCE \"${CMAKE_SOURCE_DIR}/desktop\")
    set(KVRN_PROGRAM_SUBDIR \"${KVRN_INSTALL_PROGRAM_DIR}\")
    set(KVRN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(KVRN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/KvrnInstallLinks.cmake\")")
