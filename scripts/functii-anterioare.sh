#!/usr/bin/env bash
# Writes db/functii_anterioare.txt: the digest of the definition of each
# function that a company made by an earlier release holds, read from that
# release's public script as the tests keep it
# (tests/shell/date/public_<commit>.sql.bz2). The public script carries them
# (db/CMakeLists.txt), so that its first run after an upgrade says in
# neutral words what it makes again of what the program itself made. Run it
# when a release's script is added to the tests:
#   scripts/with-test-db.sh scripts/functii-anterioare.sh
# Each release's script runs in a database of its own on the server that
# PGHOST and PGPORT name, as its own administrator ran it, and makes a
# company with its own function (public.firma_noua); a digest is md5 of
# pg_get_functiondef with the company's schema written as \x01, as
# db/public_curatare.sql computes it.
set -euo pipefail
radacina=$(cd "$(dirname "$0")/.." && pwd)
iesire=$radacina/db/functii_anterioare.txt
baza=functii_anterioare_$$
trap 'psql -X -q -d postgres -c "DROP DATABASE IF EXISTS $baza WITH (FORCE)" >/dev/null 2>&1 || true' EXIT

{
  echo "# The digests of the company functions of every earlier release the tests keep the"
  echo "# script of, one \"<commit> <md5>\" a line; written by scripts/functii-anterioare.sh."
  for fisier in "$radacina"/tests/shell/date/public_*.sql.bz2; do
    commit=$(basename "$fisier" .sql.bz2)
    commit=${commit#public_}
    psql -X -q -v ON_ERROR_STOP=1 -d postgres -c "DROP DATABASE IF EXISTS $baza WITH (FORCE)" >/dev/null
    psql -X -q -v ON_ERROR_STOP=1 -d postgres -c "CREATE DATABASE $baza TEMPLATE template0 ENCODING 'UTF8'" >/dev/null
    bzip2 -dc "$fisier" | PGOPTIONS='-c client_min_messages=error' psql -X -q -v ON_ERROR_STOP=1 -d "$baza" -f - >/dev/null
    psql -X -q -A -t -v ON_ERROR_STOP=1 -d "$baza" -v commit="$commit" <<'SQL'
SET client_min_messages = error;
SELECT public.firma_noua(1, 2012) \gset firma_
SELECT DISTINCT :'commit' || ' ' || md5(replace(pg_get_functiondef(p.oid), :'firma_firma_noua', E'\x01')) AS linie
FROM pg_proc p
WHERE p.pronamespace = to_regnamespace(:'firma_firma_noua') AND p.prokind <> 'a'
ORDER BY 1;
SQL
  done
} > "$iesire.tmp"
mv "$iesire.tmp" "$iesire"
echo "$iesire: $(grep -vc '^#' "$iesire") digests"
