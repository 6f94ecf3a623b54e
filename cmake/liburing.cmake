# io_uring, through which many pages are compared with the disk in one call to the system
# (src/platform/disk_comparison.*): PkgConfig::liburing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(liburing REQUIRED IMPORTED_TARGET liburing)
