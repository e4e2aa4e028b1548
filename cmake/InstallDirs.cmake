# Where an installation puts things (GNUInstallDirs under any prefix), and the paths
# between those places that the installed programs follow. They are relative, so an
# installed tree still works after it has been moved.
include(GNUInstallDirs)

foreach(dir BINDIR LIBDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the installed "
                        "programs find their libraries and the demo store relative to themselves")
  endif()
endforeach()

# The libraries the host loads are no one else's, so they live in a folder of their own.
set(XR_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/depeschenhaus)
set(XR_INSTALL_DEMODIR ${CMAKE_INSTALL_DATADIR}/depeschenhaus/demo)
# Debian's place for a package's documents, named after the package.
set(XR_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/depeschenhaus)

# Both ends lie under the same prefix, so a made-up root gives the relative path.
file(RELATIVE_PATH XR_BIN_TO_PRIVATE_LIBDIR /${CMAKE_INSTALL_BINDIR} /${XR_INSTALL_PRIVATE_LIBDIR})
file(RELATIVE_PATH XR_BIN_TO_DEMODIR /${CMAKE_INSTALL_BINDIR} /${XR_INSTALL_DEMODIR})
