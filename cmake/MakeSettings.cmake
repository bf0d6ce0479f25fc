# Writes the default salarii.xml: the template with the company schema
# script placed, escaped, in sql/scheme.
file(READ ${SCRIPT} KELBO_SCHEMA_SCRIPT)
string(REPLACE "&" "&amp;" KELBO_SCHEMA_SCRIPT "${KELBO_SCHEMA_SCRIPT}")
string(REPLACE "<" "&lt;" KELBO_SCHEMA_SCRIPT "${KELBO_SCHEMA_SCRIPT}")
string(REPLACE ">" "&gt;" KELBO_SCHEMA_SCRIPT "${KELBO_SCHEMA_SCRIPT}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
