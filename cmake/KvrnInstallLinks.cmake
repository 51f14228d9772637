# Run by cmake --install (see KvrnInstall.cmake): links in bin/ to the commands of the program
# folder, links in the program folder to its data, and the desktop entries with the installed
# commands' paths. Each file made here joins the install manifest, so that what removes the
# installed files by it removes these too.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# A relative symbolic link `link` (below root) to `target`, itself given below root.
function(kvrn_install_link link target)
    get_filename_component(folder "/${link}" DIRECTORY)
    file(RELATIVE_PATH relative "${folder}" "/${target}")
    file(MAKE_DIRECTORY "${root}${folder}")
    message(STATUS "Installing: ${root}/${link}")
    file(REMOVE_RECURSE "${root}/${link}")
    file(CREATE_LINK "${relative}" "${root}/${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${root}/${link}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

foreach(pair ${KVRN_COMMAND_LINKS})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 program)
    kvrn_install_link("${KVRN_BINDIR}/${name}" "${KVRN_PROGRAM_SUBDIR}/${program}")
    set(command_${program} "${name}")
endforeach()
foreach(name ${KVRN_PROGRAM_DATA})
    kvrn_install_link("${KVRN_PROGRAM_SUBDIR}/${name}" "${KVRN_DATA_SUBDIR}/${name}")
endforeach()

# An Exec path as a desktop entry writes it: in double quotes when it holds a reserved
# character, with ", `, $ and \ escaped inside them; % doubled; then \ escaped once more, as in
# every string value.
function(kvrn_desktop_exec path out)
    set(exec "${path}")
    string(REGEX MATCH "[ \t\n\"'\\\\><~|&;$*?#()`]" reserved "${exec}")
    if(reserved)
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
        set(exec "\"${exec}\"")
    endif()
    string(REPLACE "%" "%%" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    set(${out} "${exec}" PARENT_SCOPE)
endfunction()

if(IS_ABSOLUTE "${KVRN_BINDIR}")
    set(bindir "${KVRN_BINDIR}")
else()
    set(bindir "${CMAKE_INSTALL_PREFIX}/${KVRN_BINDIR}")
endif()
foreach(entry ${KVRN_DESKTOP_ENTRIES})
    file(READ "${KVRN_DESKTOP_SOURCE}/${entry}.desktop.in" text)
    string(REGEX MATCH "StartupWMClass=([a-z0-9]+)" _ "${text}")
    set(program "${CMAKE_MATCH_1}")
    if(DEFINED command_${program})
        kvrn_desktop_exec("${bindir}/${command_${program}}" EXEC)
    else()
        kvrn_desktop_exec("${CMAKE_INSTALL_PREFIX}/${KVRN_PROGRAM_SUBDIR}/${program}" EXEC)
    endif()
    set(target "${root}/${KVRN_DATADIR}/applications/quorvane-tesselo-97-${entry}.desktop")
    message(STATUS "Installing: ${target}")
    configure_file("${KVRN_DESKTOP_SOURCE}/${entry}.desktop.in" "${target}" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
endforeach()
