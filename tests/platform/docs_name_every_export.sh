#!/usr/bin/env bash
# The reference in docs/ names every export of the core library: a name added to the export list
# without a line in the reference fails here.
#   docs_name_every_export.sh <export list> <docs folder>
set -euo pipefail
list=$1 docs=$2
missing=0
for name in $(sed -e 's/#.*//' -e 's/[[:space:]].*//' "$list" | grep -v '^$'); do
  if ! grep -q -w -- "$name" "$docs"/*.md; then
    echo "docs/ does not name $name"
    missing=1
  fi
done
exit $missing
