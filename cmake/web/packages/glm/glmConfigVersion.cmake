# The Debian -dev package's version is what it is; any requested version is accepted.
set(PACKAGE_VERSION "0.9.9")
set(PACKAGE_VERSION_COMPATIBLE TRUE)
