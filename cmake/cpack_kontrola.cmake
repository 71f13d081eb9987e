# Read by cpack before it packages anything: a build whose database password
# was made up makes no package (see cmake/instalacia.cmake).
if(CPACK_MIRVANO_HESLO_VYMYSLENE)
  message(FATAL_ERROR "${CPACK_MIRVANO_SPRAVA_VYMYSLENE_HESLO}")
endif()
