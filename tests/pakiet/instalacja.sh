#!/usr/bin/env bash
# Installs the built program into a staging prefix and builds the Debian
# package, then checks what a Linux desktop needs of both.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$tmp/stage/usr" >/dev/null
for f in bin/czasomer share/czasomer/czasomer.html share/applications/example.kwadrans.czasomer.desktop \
         share/icons/hicolor/scalable/apps/czasomer.svg; do
    [ -e "$tmp/stage/usr/$f" ] || fail "not installed: $f"
done
[ -x "$tmp/stage/usr/bin/czasomer" ] || fail "the program is not executable"
[ -x "$tmp/stage/usr/libexec/czasomer/czasomer-okna" ] || fail "the window program is not installed"
[ -f "$tmp/stage/usr/libexec/czasomer/czasomer-dzwieki.so" ] || fail "the speaker module is not installed"
# What the user calls finds the window program where the installation put it.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/stage/usr/bin/czasomer" --version)" = "czasomer 1.2.4" ] ||
    fail "the installed program does not start its window program"
desktop-file-validate "$tmp/stage/usr/share/applications/example.kwadrans.czasomer.desktop" ||
    fail "desktop-file-validate rejects the .desktop file"
grep -qx 'Exec=czasomer' "$tmp/stage/usr/share/applications/example.kwadrans.czasomer.desktop" ||
    fail "the .desktop file does not start the installed program"
grep -qx 'Icon=czasomer' "$tmp/stage/usr/share/applications/example.kwadrans.czasomer.desktop" ||
    fail "the .desktop file names another icon"
# A launcher's menu offers a split and a stop, sent to the running copy.
for akcja in zapis zatrzymaj; do
    sed -n "/^\[Desktop Action $akcja\]/,/^\[/p" \
        "$tmp/stage/usr/share/applications/example.kwadrans.czasomer.desktop" |
        grep -qx "Exec=czasomer --$akcja" || fail "the .desktop file lacks the action $akcja"
done
metainfo=$tmp/stage/usr/share/metainfo/example.kwadrans.czasomer.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metainfo installed"
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log"; fail "appstreamcli rejects the metainfo"; }
grep -q '<launchable type="desktop-id">example.kwadrans.czasomer.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not name the .desktop file"
grep -q '<release version="1.2.4"' "$metainfo" || fail "the metainfo lacks release 1.2.4"
zcat "$tmp/stage/usr/share/man/pl/man1/czasomer.1.gz" | grep -q '^\.SH NAZWA' ||
    fail "no Polish manual page"
[ -f "$tmp/stage/usr/share/doc/czasomer/copyright" ] || fail "no copyright file"

(cd "$build" && cpack -G DEB -B "$tmp/pakiet" >/dev/null) || fail "cpack could not build the package"
deb=$(ls "$tmp"/pakiet/*.deb)
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/czasomer ./usr/libexec/czasomer/czasomer-okna ./usr/libexec/czasomer/czasomer-dzwieki.so \
         ./usr/share/czasomer/czasomer.html \
         ./usr/share/applications/example.kwadrans.czasomer.desktop; do
    grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt"
# The libraries loaded when first used: the speaker module's, and the QR codes'.
dpkg-deb --field "$deb" Depends | grep -q 'libqt6multimedia6' ||
    fail "the package does not depend on QtMultimedia"
dpkg-deb --field "$deb" Depends | grep -q 'libqrencode4' || fail "the package does not depend on libqrencode"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6sql6-sqlite' || fail "the package does not depend on the SQLite driver of Qt SQL"
[ "$(dpkg-deb --field "$deb" Version)" = "1.2.4" ] || fail "the package version is not 1.2.4"
dpkg-deb --field "$deb" Depends | grep -q 'qt6-translations-l10n' ||
    fail "the package does not bring Qt's Polish texts"
[ "$(dpkg-deb --field "$deb" Recommends)" = "qt6-wayland, libqt6sql6-psql" ] ||
    fail "the package does not recommend qt6-wayland and the PostgreSQL driver of Qt SQL"
for f in ./usr/share/doc/czasomer/copyright ./usr/share/man/man1/czasomer.1.gz \
         ./usr/share/metainfo/example.kwadrans.czasomer.metainfo.xml; do
    grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
if grep -q '^E:' "$tmp/lintian.log"; then
    cat "$tmp/lintian.log"
    fail "lintian finds errors in the package"
fi
echo "installation and package: ok"
