# The release, from debian/changelog (Debian's format, newest entry first), its one home: the newest
# entry's version is the project's (CHARIOT_VERSION, given to project()), and its date is the
# release's, which the manual pages carry (CHARIOT_DATE_PAGE in French, CHARIOT_DATE_PAGE_EN in
# English) whatever the day of the build. Read before project(); dpkg reads the same file for the
# package's version and timestamps.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS debian/changelog)

file(STRINGS debian/changelog chariot_changelog ENCODING UTF-8)
list(GET chariot_changelog 0 chariot_entete)
if(NOT chariot_entete MATCHES "^chariot \\(([^) ]+)\\) [a-z-]+; urgency=[a-z]+$")
  message(FATAL_ERROR "debian/changelog: the first line is not \"chariot (VERSION) DISTRIBUTION; urgency=...\": ${chariot_entete}")
endif()
set(CHARIOT_VERSION "${CMAKE_MATCH_1}")
# A native package's version, and one that project() takes: numbers only, up to four.
if(NOT CHARIOT_VERSION MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
  message(FATAL_ERROR "debian/changelog: version ${CHARIOT_VERSION} is not MAJOR[.MINOR[.PATCH[.TWEAK]]]")
endif()
# The first trailer line is the newest entry's: " -- Name <address>  Tue, 22 Dec 2026 12:00:00 +0000".
set(chariot_date "")
foreach(ligne IN LISTS chariot_changelog)
  if(ligne MATCHES "^ -- [^<]+ <[^>]+>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [+-][0-9][0-9][0-9][0-9]$")
    set(chariot_date "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_3}")
    break()
  endif()
endforeach()
if(chariot_date STREQUAL "")
  message(FATAL_ERROR "debian/changelog: no trailer line \" -- Name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ\"")
endif()
list(GET chariot_date 0 jour)
string(REGEX REPLACE "^0" "" jour "${jour}")
list(GET chariot_date 1 mois_nom)
list(GET chariot_date 2 annee)
set(mois_en Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(mois_en_long January February March April May June July August September October November December)
set(mois_fr janvier février mars avril mai juin juillet août septembre octobre novembre décembre)
list(FIND mois_en "${mois_nom}" mois)
if(mois LESS 0)
  message(FATAL_ERROR "debian/changelog: unknown month ${mois_nom}")
endif()
list(GET mois_fr ${mois} nom_fr)
list(GET mois_en_long ${mois} nom_en)
set(CHARIOT_DATE_PAGE "${jour} ${nom_fr} ${annee}")
set(CHARIOT_DATE_PAGE_EN "${jour} ${nom_en} ${annee}")
