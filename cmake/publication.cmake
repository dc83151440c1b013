# What a release publishes beside the program, from two files of the repository:
# - doc/changelog, in Debian's format, newest entry first: its first entry must be the project's
#   version, and its date is the release's date: the manual pages' (CHARIOT_DATE_PAGE in French,
#   CHARIOT_DATE_PAGE_EN in English) and the
#   package's timestamps (CHARIOT_DATE_EPOCH, given to CPack as SOURCE_DATE_EPOCH), so that two
#   builds of one version make the same files, whatever the day of the build;
# - LICENSE, the MIT licence, from which the package's copyright file is written in Debian's
#   machine-readable format (the MIT licence is called Expat there).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/changelog LICENSE)

file(STRINGS doc/changelog chariot_changelog ENCODING UTF-8)
list(GET chariot_changelog 0 chariot_entete)
if(NOT chariot_entete MATCHES "^chariot \\(([^) ]+)\\) [a-z-]+; urgency=[a-z]+$")
  message(FATAL_ERROR "doc/changelog: the first line is not \"chariot (VERSION) DISTRIBUTION; urgency=...\": ${chariot_entete}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "doc/changelog: its newest entry is version ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
# The first trailer line is the newest entry's: " -- Name <address>  Tue, 22 Dec 2026 12:00:00 +0000".
set(chariot_date "")
foreach(ligne IN LISTS chariot_changelog)
  if(ligne MATCHES "^ -- [^<]+ <[^>]+>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    set(chariot_date "${CMAKE_MATCH_1};${CMAKE_MATCH_2};${CMAKE_MATCH_3};${CMAKE_MATCH_4};${CMAKE_MATCH_5};${CMAKE_MATCH_6};${CMAKE_MATCH_7};${CMAKE_MATCH_8};${CMAKE_MATCH_9}")
    break()
  endif()
endforeach()
if(chariot_date STREQUAL "")
  message(FATAL_ERROR "doc/changelog: no trailer line \" -- Name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ\"")
endif()
# Numbers without their leading zeros, which math(EXPR) need not read.
set(chariot_champs "")
foreach(champ IN LISTS chariot_date)
  string(REGEX REPLACE "^0+([0-9])" "\\1" champ "${champ}")
  list(APPEND chariot_champs "${champ}")
endforeach()
list(GET chariot_champs 0 jour)
list(GET chariot_champs 1 mois_nom)
list(GET chariot_champs 2 annee)
list(GET chariot_champs 3 heure)
list(GET chariot_champs 4 minute)
list(GET chariot_champs 5 seconde)
list(GET chariot_champs 6 signe)
list(GET chariot_champs 7 decalage_h)
list(GET chariot_champs 8 decalage_m)
set(mois_en Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(mois_en_long January February March April May June July August September October November December)
set(mois_fr janvier février mars avril mai juin juillet août septembre octobre novembre décembre)
list(FIND mois_en "${mois_nom}" mois)
if(mois LESS 0)
  message(FATAL_ERROR "doc/changelog: unknown month ${mois_nom}")
endif()
list(GET mois_fr ${mois} nom_fr)
list(GET mois_en_long ${mois} nom_en)
math(EXPR mois "${mois} + 1")
set(CHARIOT_DATE_PAGE "${jour} ${nom_fr} ${annee}")
set(CHARIOT_DATE_PAGE_EN "${jour} ${nom_en} ${annee}")
# Days since 1970-01-01 of a date of the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
set(a ${annee})
if(mois LESS_EQUAL 2)
  math(EXPR a "${a} - 1")
  math(EXPR m_decale "${mois} + 9")
else()
  math(EXPR m_decale "${mois} - 3")
endif()
math(EXPR ere "${a} / 400")
math(EXPR annee_ere "${a} - ${ere} * 400")
math(EXPR jour_annee "(153 * ${m_decale} + 2) / 5 + ${jour} - 1")
math(EXPR jour_ere "${annee_ere} * 365 + ${annee_ere} / 4 - ${annee_ere} / 100 + ${jour_annee}")
math(EXPR jours "${ere} * 146097 + ${jour_ere} - 719468")
math(EXPR CHARIOT_DATE_EPOCH
     "${jours} * 86400 + ${heure} * 3600 + ${minute} * 60 + ${seconde} - (${signe}1) * (${decalage_h} * 3600 + ${decalage_m} * 60)")

file(READ LICENSE chariot_licence)
if(NOT chariot_licence MATCHES "^MIT License\n\nCopyright ([^\n]+)\n\n(Permission is hereby granted.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: not the MIT licence text (\"MIT License\", a blank line, \"Copyright ...\", a blank line, the text)")
endif()
set(chariot_titulaires "${CMAKE_MATCH_1}")
# The licence text as a field of the format: every line indented by one blank, a blank line written " .".
string(REPLACE "\n\n" "\n.\n" chariot_texte "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " chariot_texte " ${chariot_texte}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: chariot

Files: *
Copyright: @chariot_titulaires@
License: Expat

License: Expat
@chariot_texte@
")
