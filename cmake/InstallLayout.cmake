# Both programs look for their data at the same place relative to themselves: share/karvost/ one
# folder up from bin/ when installed. The build tree gets the same shape (its programs lie one folder
# below the top, in src/, server/ and tests/), with links to the source tree's folders, so a program
# run from either finds its data the same way.
set(KARVOST_DATA_DIR "${CMAKE_INSTALL_DATADIR}/karvost")
file(RELATIVE_PATH KARVOST_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/karvost")
get_filename_component(build_data "${PROJECT_BINARY_DIR}/src/${KARVOST_DATA_FROM_BIN}" ABSOLUTE)
file(MAKE_DIRECTORY "${build_data}")
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${build_data}/assets" SYMBOLIC)
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/server/chat/prosody" "${build_data}/prosody" SYMBOLIC)
