# The Debian -dev package's version is what it is; any requested version is accepted.
set(PACKAGE_VERSION "3.11.2")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
