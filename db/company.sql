-- The schema of one company. ":schema" stands for the schema's name
-- ("salarii0001"); the program replaces it before the script runs.

CREATE SCHEMA :schema;

CREATE TABLE :schema.sectii (
    id serial PRIMARY KEY,
    denumire text
);
