# The one version of the program is project()'s VERSION in the top CMakeLists.txt. From it the build
# writes the version header (C++ constants and the version resource's numbers), the manifest, the
# portable read-me and the tests' expected texts; the setup gets it as makensis defines.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "The project version must be MAJOR.MINOR.REVISION, not \"${PROJECT_VERSION}\"")
endif()

# The program's window shows the revision with at least two digits: 2.0.8 reads "2.0.08". The tests
# hold the program's own formatting to this text.
set(revision_text ${PROJECT_VERSION_PATCH})
string(LENGTH "${revision_text}" revision_length)
if(revision_length LESS 2)
  set(revision_text "0${revision_text}")
endif()
set(PELLARINE_VERSION_LABEL "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${revision_text}")

set(PELLARINE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/src/core/Version.h.in ${PELLARINE_GENERATED_DIR}/core/Version.h @ONLY)
# Found by the resource compiler through the include path (resources/pellarine.rc).
configure_file(${CMAKE_SOURCE_DIR}/resources/pellarine.manifest.in ${PELLARINE_GENERATED_DIR}/pellarine.manifest @ONLY)
