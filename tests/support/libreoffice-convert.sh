#!/usr/bin/env bash
# Converts files with one start of LibreOffice, for the test programs
# (tests/support/LibreOffice.h) and the scripts that make fixtures and seeds:
#   libreoffice-convert.sh PROFILE KIND OUTDIR INFILTER FILE...
# Each file is written into OUTDIR under its own stem and KIND's extension
# ("xlsx", "png", "dbf:dBase:76"). INFILTER, unless empty, names the import
# filter for every file ("dBase:1"). PROFILE is LibreOffice's profile folder,
# made on first use; a program keeps one of its own, as two instances on one
# profile get in each other's way.
#
# At its first start after an upgrade LibreOffice tests its drawing back end
# on large images; a headless start never records that it has, so it did so
# at every conversion: seconds of processor time, a minute on a busy machine.
# A profile whose last version run lies beyond any release starts without it.
set -euo pipefail

if (($# < 5)); then
  echo "usage: $0 PROFILE KIND OUTDIR INFILTER FILE..." >&2
  exit 2
fi
profile=$1 kind=$2 outdir=$3 infilter=$4
shift 4

settings=$profile/user/registrymodifications.xcu
if [[ ! -e $settings ]]; then
  mkdir -p "$profile/user"
  cat >"$settings" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>9999.0</value></prop></item>
</oor:items>
EOF
fi

options=("-env:UserInstallation=file://$(realpath "$profile")" --headless --norestore)
[[ -z $infilter ]] || options+=("--infilter=$infilter")
exec soffice "${options[@]}" --convert-to "$kind" --outdir "$outdir" "$@"
