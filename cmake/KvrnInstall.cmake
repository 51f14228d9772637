# Installation as a desktop user expects it:
#   <prefix>/lib/quorvane-tesselo-97/   the program folder: every program, and links to the data
#                                       they look for beside themselves
#   <prefix>/share/quorvane-tesselo-97/ that data: starter catalog, help, read-me, the sample
#                                       project of the development environment
#   <prefix>/bin/                       links to the commands a user starts by name
#   <prefix>/share/applications/        desktop entries
#   <prefix>/share/icons/hicolor/       the suite's icon
#   <prefix>/share/doc/quorvane-tesselo-97/  read-me, copyright, changelog
# Nothing is registered at install time: each user runs kvrnreg (the setup window, or
# "kvrnreg --unattended") to register the servers and add-ins for themselves.
include(GNUInstallDirs)

set(KVRN_INSTALL_PROGRAM_DIR lib/quorvane-tesselo-97)
set(KVRN_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quorvane-tesselo-97)
set(KVRN_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvane-tesselo-97)

# Programs of the suite; the add-ins and the stand-in development environment where this tree
# builds them.
foreach(program kvrneng kvrnedt kvrnlib kvrnabt kvrnreg kvrnrun kvrncat kvrnadd kvrnad16 devenv)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${KVRN_INSTALL_PROGRAM_DIR})
    endif()
endforeach()

# The commands linked into bin/, as link=program: those a user starts; not the add-ins, which
# only their environment starts, nor the engine, which its clients start. The development
# environment goes by a name of the suite's own.
set(KVRN_COMMAND_LINKS)
foreach(link kvrnrun kvrncat kvrnreg kvrnlib kvrnedt kvrnabt kvrn-devenv=devenv)
    string(REPLACE "=" ";" pair "${link}")
    list(GET pair -1 program)
    list(GET pair 0 name)
    if(TARGET ${program})
        list(APPEND KVRN_COMMAND_LINKS "${name}=${program}")
    endif()
endforeach()

install(FILES ${KVRN_PROGRAM_DIR}/KVRN97.MDB ${KVRN_PROGRAM_DIR}/readme.txt
    DESTINATION ${KVRN_INSTALL_DATA_DIR})
install(DIRECTORY ${KVRN_PROGRAM_DIR}/help DESTINATION ${KVRN_INSTALL_DATA_DIR})
if(TARGET devenv)
    install(DIRECTORY ${KVRN_PROGRAM_DIR}/sample DESTINATION ${KVRN_INSTALL_DATA_DIR})
endif()
# What the programs look for in their own folder, linked to where it is installed.
set(KVRN_PROGRAM_DATA KVRN97.MDB readme.txt help)
if(TARGET devenv)
    list(APPEND KVRN_PROGRAM_DATA sample)
endif()

# The package's documents: the copyright in the machine-readable format, and a changelog,
# compressed as Debian keeps it.
set(KVRN_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in ${KVRN_CHANGELOG} @ONLY)
file(ARCHIVE_CREATE OUTPUT ${KVRN_CHANGELOG}.gz PATHS ${KVRN_CHANGELOG} FORMAT raw
    COMPRESSION GZip)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${KVRN_PROGRAM_DIR}/readme.txt
    ${CMAKE_SOURCE_DIR}/packaging/copyright ${KVRN_CHANGELOG}.gz
    DESTINATION ${KVRN_INSTALL_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/core/ui/icons/quorvane-tesselo-97.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The desktop entries of the programs built here; each names its program as StartupWMClass.
set(KVRN_DESKTOP_ENTRIES)
foreach(entry library editor about setup devenv)
    file(READ ${CMAKE_SOURCE_DIR}/desktop/${entry}.desktop.in text)
    string(REGEX MATCH "StartupWMClass=([a-z0-9]+)" _ "${text}")
    if(TARGET ${CMAKE_MATCH_1})
        list(APPEND KVRN_DESKTOP_ENTRIES ${entry})
    endif()
endforeach()

# The links and the desktop entries are made when installing, so that they name the prefix the
# installation is given (cmake --install --prefix, or the package's /usr).
install(CODE "
    set(KVRN_COMMAND_LINKS \"${KVRN_COMMAND_LINKS}\")
    set(KVRN_PROGRAM_DATA \"${KVRN_PROGRAM_DATA}\")
    set(KVRN_DESKTOP_ENTRIES \"${KVRN_DESKTOP_ENTRIES}\")
    set(KVRN_DESKTOP_SOURCE \"${CMAKE_SOURCE_DIR}/desktop\")
    set(KVRN_PROGRAM_SUBDIR \"${KVRN_INSTALL_PROGRAM_DIR}\")
    set(KVRN_DATA_SUBDIR \"${KVRN_INSTALL_DATA_DIR}\")
    set(KVRN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(KVRN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/KvrnInstallLinks.cmake\")")
