# Releases: the version the program shows, the Windows executable's resources
# and its zip, and the Linux program's install rules and Debian package.
# Included at the end of the top CMakeLists.txt, once the program's target
# exists.
#
# The one version is the project's own (project(... VERSION ...)); every
# place that shows a version takes it from there.
#
# Two builds of the same commit give the same bytes: every time stamp comes
# from SOURCE_DATE_EPOCH (the last commit's time when the environment sets
# none), and nothing records where or when the build ran.

set(CASEBENCH_DESCRIPTION "Times table-driven case transforms of 8-bit text")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(CASEBENCH_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE CASEBENCH_SOURCE_DATE_EPOCH
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT CASEBENCH_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(CASEBENCH_SOURCE_DATE_EPOCH 0)
  endif()
endif()
# string(TIMESTAMP) reads it from the environment.
set(ENV{SOURCE_DATE_EPOCH} ${CASEBENCH_SOURCE_DATE_EPOCH})

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# The C++ sources see the version as a string; the resource compiler gets
# its numbers through casebench.rc.
target_compile_definitions(casebench PRIVATE
  $<$<COMPILE_LANGUAGE:CXX>:CASEBENCH_VERSION="${PROJECT_VERSION}">)

if(WIN32)
  # --- the Windows executable: icon, version and manifest; stripped -----------

  enable_language(RC)
  set(CASEBENCH_ICON_FILE ${packaging_dir}/icon/casebench.ico)
  set(CASEBENCH_MANIFEST_FILE ${packaging_out}/casebench.manifest)
  configure_file(${packaging_dir}/windows/casebench.manifest.in ${CASEBENCH_MANIFEST_FILE} @ONLY)
  configure_file(${packaging_dir}/windows/casebench.rc.in ${packaging_out}/casebench.rc @ONLY)
  set_source_files_properties(${packaging_out}/casebench.rc PROPERTIES
    OBJECT_DEPENDS "${CASEBENCH_ICON_FILE};${CASEBENCH_MANIFEST_FILE}")
  target_sources(casebench PRIVATE ${packaging_out}/casebench.rc)
  # The PE header's time stamp would differ from build to build.
  target_link_options(casebench PRIVATE -Wl,--no-insert-timestamp)

  # An optimised build is stripped; its debug information stays beside it
  # (casebench.exe.debug), found by a debugger through the link the
  # executable keeps to it. strip and objcopy write the PE header again, with
  # the time that SOURCE_DATE_EPOCH gives: 0, no time stamp, as the linker
  # left it.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(exe $<TARGET_FILE_NAME:casebench>)
    set(no_time ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
    add_custom_command(TARGET casebench POST_BUILD
      COMMAND ${no_time} ${CMAKE_OBJCOPY} --only-keep-debug ${exe} ${exe}.debug
      COMMAND ${no_time} ${CMAKE_STRIP} --strip-all ${exe}
      COMMAND ${no_time} ${CMAKE_OBJCOPY} --add-gnu-debuglink=${exe}.debug ${exe}
      WORKING_DIRECTORY $<TARGET_FILE_DIR:casebench>
      VERBATIM)
  endif()

  # --- the Windows zip: the executable, a README and the copyright notice ------

  configure_file(${packaging_dir}/windows/README.txt.in ${packaging_out}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(${packaging_dir}/copyright ${packaging_out}/COPYRIGHT.txt
    @ONLY NEWLINE_STYLE CRLF)
  set(zip_name casebench-${PROJECT_VERSION}-win32)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${zip_name}.zip
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${CASEBENCH_SOURCE_DATE_EPOCH}
            bash ${packaging_dir}/windows/make_zip.sh ${CMAKE_BINARY_DIR}/${zip_name}.zip
            ${zip_name} $<TARGET_FILE:casebench> ${packaging_out}/README.txt
            ${packaging_out}/COPYRIGHT.txt
    DEPENDS casebench ${packaging_dir}/windows/make_zip.sh ${packaging_out}/README.txt
            ${packaging_out}/COPYRIGHT.txt
    VERBATIM)
  add_custom_target(windows_zip DEPENDS ${CMAKE_BINARY_DIR}/${zip_name}.zip)

  if(CASEBENCH_TESTS)
    # What the executable's resources say: read from the file with Debian's
    # tools, not with Windows.
    add_test(NAME windows_resources
      COMMAND bash ${packaging_dir}/windows/check_resources.sh $<TARGET_FILE:casebench>
              ${PROJECT_VERSION})
  endif()
  return()
endif()

if(CASEBENCH_TESTS)
  # The command line's answers, without a screen; the program's icon on its
  # windows, on a virtual screen (the programs found by tests/e2e/).
  add_test(NAME e2e_command_line
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/command_line.sh ${casebench_program}
            ${PROJECT_VERSION})
  set_tests_properties(e2e_command_line PROPERTIES TIMEOUT 60)
  if(CASEBENCH_XVFB AND CASEBENCH_XDOTOOL AND CASEBENCH_XPROP AND CASEBENCH_IMPORT)
    add_test(NAME e2e_window_icon
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/window_icon.sh ${casebench_program}
              ${packaging_dir}/icon)
    set_tests_properties(e2e_window_icon PROPERTIES TIMEOUT 120)
  endif()
endif()

# --- the Linux program: install rules in the usual layout ---------------------

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The AppStream id: reverse DNS, as AppStream asks.
set(CASEBENCH_APPSTREAM_ID org.example.casebench)
string(TIMESTAMP CASEBENCH_RELEASE_DATE "%Y-%m-%d" UTC)

install(TARGETS casebench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Installed stripped, without the compiler's notes either.
install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded
  --remove-section=.comment --remove-section=.note
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/casebench\"
  COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${packaging_dir}/linux/casebench.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/icon/casebench.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${packaging_dir}/icon/casebench-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME casebench.png)
endforeach()
configure_file(${packaging_dir}/linux/casebench.metainfo.xml.in
  ${packaging_out}/${CASEBENCH_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_out}/${CASEBENCH_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, compressed as Debian keeps them (no name or time in the
# gzip header).
configure_file(${packaging_dir}/linux/casebench.1.in ${packaging_out}/casebench.1 @ONLY)
add_custom_command(OUTPUT ${packaging_out}/casebench.1.gz
  COMMAND gzip -9n -c ${packaging_out}/casebench.1 > ${packaging_out}/casebench.1.gz
  DEPENDS ${packaging_out}/casebench.1)
add_custom_target(casebench_manual ALL DEPENDS ${packaging_out}/casebench.1.gz)
install(FILES ${packaging_out}/casebench.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${packaging_dir}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging_dir}/linux/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME casebench)

# --- the Debian package (make package) ----------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME casebench)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "the casebench authors")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it needs, as dpkg-shlibdeps finds them in the program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "${CASEBENCH_DESCRIPTION}
casebench shows one dialog. Edit a text in the upper box and press one of
eight buttons: five table-driven transforms (upper, lower, mixed and toggle
case, and ROT13) whose tables follow the ANSI code page of the locale, and
three reference conversions that know a fixed set of case pairs. With its
check box ticked, the operation runs 100,000 times in a row and a message
box reports the bytes processed and the seconds taken.")
# cpack reads the time stamps of the package from SOURCE_DATE_EPOCH when it
# runs; this file, which cpack reads first, sets it.
configure_file(${packaging_dir}/linux/cpack_options.cmake.in ${packaging_out}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${packaging_out}/cpack_options.cmake)
include(CPack)
