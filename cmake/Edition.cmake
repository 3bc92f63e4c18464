# The build edition: the printer make this build of the utility serves.
set(CORVANTIS_EDITION "Datamax" CACHE STRING "Printer make of this build (one row of the edition table)")
# The make name that the postage-service edition uses wherever it is compared.
set(CORVANTIS_POSTAGE_MAKE "PostageService" CACHE STRING "Make name of the postage-service edition")
# The editions a build can name. Any other value builds the fallback edition
# (make "Zebra", the plain filter).
set(CV_EDITIONS Zebra TSC Citizen Datamax TEC Corvantis Intermec Brady Argox Dymo Monarch SATO Godex
    "${CORVANTIS_POSTAGE_MAKE}" CAB "Kestrove 5")
set_property(CACHE CORVANTIS_EDITION PROPERTY STRINGS ${CV_EDITIONS})
set(cv_edition_known FALSE)
foreach(e IN LISTS CV_EDITIONS)
  string(TOLOWER "${e}" e_lower)
  string(TOLOWER "${CORVANTIS_EDITION}" edition_lower)
  if(e_lower STREQUAL edition_lower)
    set(cv_edition_known TRUE)
  endif()
endforeach()
if(NOT cv_edition_known)
  message(WARNING "CORVANTIS_EDITION \"${CORVANTIS_EDITION}\" names no edition: building the fallback edition")
endif()
# Web addresses: neutral placeholders, overridable at run time.
set(CORVANTIS_WEB_HOST "https://support.example.invalid" CACHE STRING "Web host of help pages and the update check")
set(CORVANTIS_WEB_FOLDER "/corvantis/" CACHE STRING "Product web folder on the web host")
set(CORVANTIS_SUPPORT_EMAIL "support@example.invalid" CACHE STRING "Support e-mail address")
# Every call to the print system (the scheduler and its tools) ends within
# this many milliseconds; CORVANTIS_SCHEDULER_TIME_LIMIT_MS overrides it at run time.
set(CORVANTIS_SCHEDULER_TIME_LIMIT_MS 30000 CACHE STRING "Time bound of every call to the print system, in ms")
