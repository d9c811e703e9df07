# The Debian package (cpack -G DEB, run by scripts/package.sh). The libraries
# the programs link are found by dpkg-shlibdeps; what they load at run time
# without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orbenta)
set(CPACK_PACKAGE_CONTACT ${VELMORA_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Prüfprotokolle elektrischer Geräte")
# The summary above is the first line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velmora Prüfprotokolle führt für einen Elektrobetrieb die Kunden, ihre
Prüflinge, die Prüfer, die Prüfgeräte und jede Prüfung in einer
Firebird-Datenbank. Messwerte werden beim Eintippen gegen ihre Grenzwerte
bewertet; Prüfprotokolle, Inventarlisten, Fälligkeiten und Prüfetiketten
werden angezeigt, gedruckt oder als PDF gesichert.
.
velmora-db legt Datenbanken an, prüft, sichert und wertet sie auf der
Kommandozeile aus.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velmora-pruefprotokolle.de)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Loaded at run time, not linked: the embedded database engine
# (plugins/libEngine12.so), Qt's SVG plugins (the icon and the protection-class
# symbols are SVG pictures), Qt's German texts and the report font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, libqt6svg6, qt6-translations-l10n, fonts-dejavu-core")
# The desktop's own look (GTK), and the PDF tools velmora-db verify-pdf uses.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-gtk-platformtheme, poppler-utils, qpdf")
set(CPACK_OUTPUT_FILE_PREFIX packages)
include(CPack)
