# The Debian -dev package's version is what it is; any requested version is accepted.
set(PACKAGE_VERSION "9.1.0")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
