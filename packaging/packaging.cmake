# Releases: the version the program shows, the Windows executable's resources
# and its zips, and the Linux program's install rules, which the Debian
# package (debian/) installs.
# Included at the end of the top CMakeLists.txt, once the program's target
# exists.
#
# The one version is the project's own (project(... VERSION ...)); every
# place that shows a version takes it from there. debian/changelog has an
# entry for it (a test checks that its top entry names this version), whose
# date is the release's: the manual page and the AppStream metadata show it.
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

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
include(${packaging_dir}/linux/changelog.cmake)
casebench_read_changelog(${changelog} changelog_version CASEBENCH_RELEASE_DATE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
# The user's guide: the same text for both programs, in the zip as
# README.txt and installed in the program's documentation folder.
set(guide ${packaging_dir}/guide.txt)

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

  # An optimised build is stripped; its debug information (the
  # windows-release preset compiles with -g) goes to casebench.exe.debug,
  # which a debugger finds through the link the executable keeps to it (its
  # name and checksum). strip and objcopy write the PE header again, with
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

  # --- the Windows zips: the program with the guide and the copyright -------
  # notice, and its debug information in a zip of its own, in the same folder
  # so that unpacking both puts casebench.exe.debug beside casebench.exe.

  configure_file(${guide} ${packaging_out}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${packaging_dir}/copyright ${packaging_out}/COPYRIGHT.txt
    @ONLY NEWLINE_STYLE CRLF)
  set(zip_folder casebench-${PROJECT_VERSION}-win32)
  set(zip_time ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${CASEBENCH_SOURCE_DATE_EPOCH})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${zip_folder}.zip
    COMMAND ${zip_time} bash ${packaging_dir}/windows/make_zip.sh
            ${CMAKE_BINARY_DIR}/${zip_folder}.zip ${zip_folder} $<TARGET_FILE:casebench>
            ${packaging_out}/README.txt ${packaging_out}/COPYRIGHT.txt
    DEPENDS casebench ${packaging_dir}/windows/make_zip.sh ${packaging_out}/README.txt
            ${packaging_out}/COPYRIGHT.txt
    VERBATIM)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${zip_folder}-debug.zip
    COMMAND ${zip_time} bash ${packaging_dir}/windows/make_zip.sh
            ${CMAKE_BINARY_DIR}/${zip_folder}-debug.zip ${zip_folder}
            $<TARGET_FILE:casebench>.debug
    DEPENDS casebench ${packaging_dir}/windows/make_zip.sh
    VERBATIM)
  add_custom_target(windows_zip DEPENDS ${CMAKE_BINARY_DIR}/${zip_folder}.zip
    ${CMAKE_BINARY_DIR}/${zip_folder}-debug.zip)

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
  add_test(NAME changelog_version
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${changelog} -DVERSION=${PROJECT_VERSION}
            -P ${packaging_dir}/linux/changelog.cmake)
  # The command line's answers, without a screen; the program's icon on its
  # windows, on a virtual screen (the programs found by tests/e2e/).
  add_test(NAME e2e_command_line
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/command_line.sh ${casebench_program}
            ${PROJECT_VERSION} ${CMAKE_SYSTEM_PROCESSOR})
  set_tests_properties(e2e_command_line PROPERTIES TIMEOUT 60)
  if(CASEBENCH_XVFB AND CASEBENCH_XDOTOOL AND CASEBENCH_XPROP AND CASEBENCH_IMPORT)
    add_test(NAME e2e_window_icon
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/window_icon.sh ${casebench_program}
              ${packaging_dir}/icon)
    set_tests_properties(e2e_window_icon PROPERTIES TIMEOUT 120)
  endif()
endif()

# --- the Linux program: install rules in the usual layout ---------------------
# The Debian package (debian/, make package) installs these through debhelper,
# which also strips the program, keeping its debug information for the
# -dbgsym package, and adds the changelog and the copyright file.

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The AppStream id: reverse DNS, as AppStream asks.
set(CASEBENCH_APPSTREAM_ID org.example.casebench)
set(CASEBENCH_SCREENSHOT ${CMAKE_INSTALL_FULL_DATADIR}/casebench/screenshots/main-dialog.png)

install(TARGETS casebench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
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
get_filename_component(screenshot_dir ${CASEBENCH_SCREENSHOT} DIRECTORY)
install(FILES ${PROJECT_SOURCE_DIR}/docs/main-dialog.png DESTINATION ${screenshot_dir})

# The manual page, compressed as Debian keeps them (no name or time in the
# gzip header).
configure_file(${packaging_dir}/linux/casebench.1.in ${packaging_out}/casebench.1 @ONLY)
add_custom_command(OUTPUT ${packaging_out}/casebench.1.gz
  COMMAND gzip -9n -c ${packaging_out}/casebench.1 > ${packaging_out}/casebench.1.gz
  DEPENDS ${packaging_out}/casebench.1)
add_custom_target(casebench_manual ALL DEPENDS ${packaging_out}/casebench.1.gz)
install(FILES ${packaging_out}/casebench.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

configure_file(${guide} ${packaging_out}/guide.txt @ONLY)
install(FILES ${packaging_out}/guide.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
