# io_uring, through which many pages are compared with the disk in one call to the system
# (src/platform/disk_comparison.*). Optional: without it the pages are compared one by one, as
# they are where the running system refuses a ring. FERN_LIBURING names what to link, and
# FERN_HAVE_LIBURING is defined for the sources when it is there.
find_package(PkgConfig REQUIRED)
pkg_check_modules(liburing IMPORTED_TARGET liburing)
if(liburing_FOUND)
  set(FERN_LIBURING PkgConfig::liburing)
  add_compile_definitions(FERN_HAVE_LIBURING=1)
else()
  set(FERN_LIBURING "")
  message(STATUS "liburing not found: pages are compared with the disk one by one")
endif()
