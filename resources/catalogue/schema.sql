-- The printer-model catalogue and the extraction presets, shipped in the
-- bundle as the SQLite file "printersDB". Built from these files at build time.
--
-- printers: one row per model of a make. Every value is text; the utility
-- copies most columns into the printer settings record when a model is chosen.
--   make           the make as the build editions spell it
--   model          the model's name as the model menu shows it
--   notes          note shown before the test label is printed ('' for none)
--   selectnotes    note shown when the model is chosen ('' for none)
--   trylang        command languages to try, separated by '/' ('epl/zpl')
--   resolution     selectable resolutions in dpi, comma separated, no blanks
--   defResolution  default resolution, one of `resolution`
--   defLanguage    name of the printer's command language
--   type           print method: 'DT' direct thermal, 'TT' thermal transfer;
--                  'DT,TT' for a model that prints either way
--   defTemp/minTemp/maxTemp                 darkness
--   defSpeed/minSpeed/maxSpeed              print speed, inches per second
--   defGap/minGap/maxGap                    label gap, millimetres
--   defBarOff/minBarOff/maxBarOff           bar offset, millimetres ('-1': none)
--   defBlackMark/minBlackMark/maxBlackMark  black mark, millimetres ('-1': none)
--   cutter, peeler, rewinder                '1' when the model has one
--   defReverse     backfeed after printing ('1' on, '0' off)
--   printerRot     print-head rotation: '-1' none, '0' or '180'
--   prinSpec       printer-specific option, no blanks ('' for none)
--   headwidth      print-head width in whole inches
--   rfid           '1' when the model has an RFID encoder
--   slowdown, bufsize  delay and chunk size for the driver's USB backend ('' for none)

CREATE TABLE printers (
  make          TEXT NOT NULL,
  model         TEXT NOT NULL,
  notes         TEXT DEFAULT '',
  selectnotes   TEXT DEFAULT '',
  trylang       TEXT DEFAULT '',
  resolution    TEXT DEFAULT '203',
  defResolution TEXT DEFAULT '203',
  defLanguage   TEXT DEFAULT '',
  type          TEXT DEFAULT 'DT',
  defTemp       TEXT DEFAULT '',
  minTemp       TEXT DEFAULT '',
  maxTemp       TEXT DEFAULT '',
  defSpeed      TEXT DEFAULT '',
  minSpeed      TEXT DEFAULT '',
  maxSpeed      TEXT DEFAULT '',
  defGap        TEXT DEFAULT '3',
  minGap        TEXT DEFAULT '0',
  maxGap        TEXT DEFAULT '10',
  defBarOff     TEXT DEFAULT '-1',
  minBarOff     TEXT DEFAULT '0',
  maxBarOff     TEXT DEFAULT '0',
  defBlackMark  TEXT DEFAULT '-1',
  minBlackMark  TEXT DEFAULT '0',
  maxBlackMark  TEXT DEFAULT '0',
  cutter        TEXT DEFAULT '0',
  peeler        TEXT DEFAULT '0',
  rewinder      TEXT DEFAULT '0',
  defReverse    TEXT DEFAULT '1',
  printerRot    TEXT DEFAULT '0',
  prinSpec      TEXT DEFAULT '',
  headwidth     TEXT DEFAULT '4',
  rfid          TEXT DEFAULT '0',
  slowdown      TEXT DEFAULT '',
  bufsize       TEXT DEFAULT '',
  UNIQUE (make, model)
);

-- Extraction presets: where the label sits on the page one web site or
-- application prints. Rows are added by the extraction window's preset save.
CREATE TABLE extractions (
  forSite     TEXT DEFAULT '',
  special     INTEGER DEFAULT 0,
  name        TEXT DEFAULT '',
  rotation    INTEGER DEFAULT 0,
  scale       INTEGER DEFAULT 100,
  labelWidth  INTEGER DEFAULT 0,
  labelHeight INTEGER DEFAULT 0,
  top         INTEGER DEFAULT 0,
  "left"      INTEGER DEFAULT 0,
  image       TEXT DEFAULT '',
  description TEXT DEFAULT ''
);
