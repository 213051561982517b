/* A generated header of an older version that carries its configuration. */
PALPIX_CONFIG_START
<!DOCTYPE Configuration [
<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
]>
<Configuration app="Palpix" major="2" minor="0">&a;&a;&a;&a;</Configuration>
PALPIX_CONFIG_END
#define OLD 1
