# The build edition: the printer make this build of the utility serves.
set(CORVANTIS_EDITION "Datamax" CACHE STRING "Printer make of this build (one row of the edition table)")
# The make name that the postage-service edition uses wherever it is compared.
set(CORVANTIS_POSTAGE_MAKE "PostageService" CACHE STRING "Make name of the postage-service edition")
# Web addresses: neutral placeholders, overridable at run time.
set(CORVANTIS_WEB_HOST "https://support.example.invalid" CACHE STRING "Web host of help pages and the update check")
set(CORVANTIS_WEB_FOLDER "/corvantis/" CACHE STRING "Product web folder on the web host")
set(CORVANTIS_SUPPORT_EMAIL "support@example.invalid" CACHE STRING "Support e-mail address")
