-- Models of each make. Values follow the makers' published specifications:
-- resolutions, speed range (inches per second), darkness scale of the
-- printer's command language, print method and the fitted or optional
-- cutter, peeler and rewinder. Columns left out take the table's defaults.

-- Zebra
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Zebra', 'LP2844', '203', '203', 'EPL', 'DT', '10', '0', '15', '3', '1', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'LP2844-Z', '203', '203', 'ZPL', 'DT', '15', '0', '30', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'TLP2844', '203', '203', 'EPL', 'DT,TT', '10', '0', '15', '3', '1', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'ZP450', '203', '203', 'EPL', 'DT', '10', '0', '15', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '0', '0', '0', '0', '4', '0'),
  ('Zebra', 'GK420d', '203', '203', 'ZPL', 'DT', '15', '0', '30', '4', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'GK420t', '203', '203', 'ZPL', 'DT,TT', '15', '0', '30', '4', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'ZD420d', '203,300', '203', 'ZPL', 'DT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'ZD620t', '203,300', '203', 'ZPL', 'DT,TT', '15', '0', '30', '4', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'ZT230', '203,300', '203', 'ZPL', 'DT,TT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Zebra', 'ZT410', '203,300,600', '203', 'ZPL', 'DT,TT', '15', '0', '30', '6', '2', '14', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('Zebra', 'ZT620', '203,300', '203', 'ZPL', 'DT,TT', '15', '0', '30', '6', '2', '12', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '6', '1'),
  ('Zebra', 'ZM400', '203,300,600', '203', 'ZPL', 'DT,TT', '15', '0', '30', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0'),
  ('Zebra', '105SL Plus', '203,300', '203', 'ZPL', 'DT,TT', '15', '0', '30', '6', '2', '12', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0');

-- TSC
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('TSC', 'TTP-245C', '203', '203', 'TSPL', 'DT,TT', '8', '0', '15', '3', '2', '5', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TSC', 'TTP-244 Pro', '203', '203', 'TSPL', 'DT,TT', '8', '0', '15', '3', '2', '4', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TSC', 'TDP-225', '203', '203', 'TSPL', 'DT', '8', '0', '15', '3', '2', '5', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '2', '0'),
  ('TSC', 'TE200', '203', '203', 'TSPL', 'DT,TT', '8', '0', '15', '4', '2', '6', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TSC', 'TE300', '300', '300', 'TSPL', 'DT,TT', '8', '0', '15', '3', '2', '5', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TSC', 'TTP-247', '203', '203', 'TSPL', 'DT,TT', '8', '0', '15', '4', '2', '7', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TSC', 'TX200', '203', '203', 'TSPL', 'DT,TT', '8', '0', '15', '5', '2', '8', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TSC', 'TX600', '600', '600', 'TSPL', 'DT,TT', '8', '0', '15', '3', '2', '4', '0', '0', '10', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TSC', 'ME240', '203', '203', 'TSPL', 'DT,TT', '8', '0', '15', '4', '2', '6', '0', '0', '10', '0', '0', '10', '1', '1', '1', '0', '4', '0');

-- Citizen
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Citizen', 'CL-8301', '203', '203', 'ZPL', 'DT,TT', '15', '0', '30', '4', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Citizen', 'CL-S521', '203', '203', 'ZPL', 'DT,TT', '15', '0', '30', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Citizen', 'CL-S621', '203', '203', 'ZPL', 'DT,TT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Citizen', 'CL-S631', '300', '300', 'ZPL', 'DT,TT', '15', '0', '30', '3', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Citizen', 'CL-S700', '203', '203', 'ZPL', 'DT,TT', '15', '0', '30', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Citizen', 'CL-E321', '300', '300', 'ZPL', 'DT,TT', '15', '0', '30', '3', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Citizen', 'CL-E720', '203', '203', 'ZPL', 'DT,TT', '15', '0', '30', '5', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0');

-- Datamax
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Datamax', 'E-4204B', '203', '203', 'Datamax', 'DT,TT', '10', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Datamax', 'E-4205A', '203', '203', 'Datamax', 'DT,TT', '10', '0', '30', '4', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Datamax', 'E-4305A', '300', '300', 'Datamax', 'DT,TT', '10', '0', '30', '4', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Datamax', 'M-4206', '203', '203', 'Datamax', 'DT,TT', '10', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Datamax', 'I-4212e', '203', '203', 'Datamax', 'DT,TT', '10', '0', '30', '6', '2', '12', '0', '0', '10', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('Datamax', 'I-4310e', '300', '300', 'Datamax', 'DT,TT', '10', '0', '30', '6', '2', '10', '0', '0', '10', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('Datamax', 'H-4212', '203', '203', 'Datamax', 'DT,TT', '10', '0', '30', '6', '2', '12', '0', '0', '10', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('Datamax', 'w1110', '203', '203', 'Datamax', 'DT', '10', '0', '30', '3', '2', '4', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '0', '4', '0'),
  ('Datamax', 'MP Compact 4  203 dpi', '203', '203', 'LabelPoint', 'DT', '10', '0', '30', '3', '1', '4', '-1', '0', '0', '0', '0', '10', '0', '0', '0', '0', '4', '0');

-- TEC
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('TEC', 'B-SX4', '203,305', '203', 'TPCL', 'DT,TT', '5', '0', '10', '6', '3', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0'),
  ('TEC', 'B-EV4D', '203,300', '203', 'TPCL', 'DT', '5', '0', '10', '3', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TEC', 'B-FV4D', '203,300', '203', 'TPCL', 'DT', '5', '0', '10', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TEC', 'B-SA4T', '203,305', '203', 'TPCL', 'DT,TT', '5', '0', '10', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('TEC', 'B-EX4T1', '203,305,600', '203', 'TPCL', 'DT,TT', '5', '0', '10', '6', '2', '14', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('TEC', 'B-EX6T1', '203,305', '203', 'TPCL', 'DT,TT', '5', '0', '10', '6', '2', '12', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '6', '0');

-- Corvantis
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Corvantis', 'Kestrove 2', '203', '203', 'TSPL', 'DT', '8', '0', '15', '4', '2', '5', '-1', '0', '0', '0', '0', '10', '0', '1', '0', '0', '2', '0'),
  ('Corvantis', 'Kestrove 3', '203', '203', 'TSPL', 'DT', '8', '0', '15', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '0', '1', '0', '0', '3', '0'),
  ('Corvantis', 'Kestrove 4', '203', '203', 'TSPL', 'DT', '8', '0', '15', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Corvantis', 'Kestrove 4T', '203,300', '203', 'TSPL', 'DT,TT', '8', '0', '15', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Corvantis', 'Kestrove 5', '203', '203', 'ZPL', 'DT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0');

-- Intermec
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Intermec', 'PX4i', '203,300,406', '203', 'IPL', 'DT,TT', '15', '0', '30', '6', '4', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('Intermec', 'PX6i', '203,300', '203', 'IPL', 'DT,TT', '15', '0', '30', '6', '4', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '6', '1'),
  ('Intermec', 'PM4i', '203,300', '203', 'IPL', 'DT,TT', '15', '0', '30', '6', '4', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('Intermec', 'PF8t', '203,300', '203', 'IPL', 'DT,TT', '15', '0', '30', '6', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Intermec', 'PD41', '203,300', '203', 'IPL', 'DT,TT', '15', '0', '30', '6', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Intermec', 'PC43d', '203,300', '203', 'IPL', 'DT', '15', '0', '30', '6', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Intermec', 'PC43t', '203,300', '203', 'IPL', 'DT,TT', '15', '0', '30', '6', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0');

-- Brady
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Brady', 'BBP11', '203,300', '300', 'BradyL', 'DT,TT', '5', '0', '10', '3', '1', '4', '-1', '0', '0', '-1', '0', '0', '1', '0', '0', '0', '4', '0'),
  ('Brady', 'BBP12', '300', '300', 'BradyL', 'DT,TT', '5', '0', '10', '4', '2', '6', '-1', '0', '0', '-1', '0', '0', '1', '0', '0', '0', '4', '0'),
  ('Brady', 'BBP33', '203,300', '300', 'BradyL', 'TT', '5', '0', '10', '2', '1', '4', '-1', '0', '0', '-1', '0', '0', '1', '0', '0', '0', '4', '0'),
  ('Brady', 'BBP35', '300', '300', 'BradyL', 'TT', '5', '0', '10', '2', '1', '4', '-1', '0', '0', '-1', '0', '0', '1', '0', '0', '0', '4', '0'),
  ('Brady', 'IP300', '300', '300', 'BradyL', 'DT,TT', '5', '0', '10', '6', '2', '12', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Brady', 'i5100', '300,600', '300', 'BradyL', 'TT', '5', '0', '10', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0');

-- Argox
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Argox', 'A-3140', '300', '300', 'PPLA', 'DT,TT', '10', '0', '20', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Argox', 'A-3140Z', '300', '300', 'PPLZ', 'DT,TT', '10', '0', '20', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Argox', 'OS-2130D', '300', '300', 'PPLB', 'DT', '10', '0', '20', '2', '1', '3', '-1', '0', '0', '0', '0', '10', '0', '0', '0', '0', '4', '0'),
  ('Argox', 'OS-214 plus', '203', '203', 'PPLA', 'DT,TT', '10', '0', '20', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Argox', 'CP-2140', '203', '203', 'PPLA', 'DT,TT', '10', '0', '20', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Argox', 'X-1000VL', '203', '203', 'PPLA', 'DT,TT', '10', '0', '20', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Argox', 'iX4-250', '203', '203', 'PPLB', 'DT,TT', '10', '0', '20', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0'),
  ('Argox', 'D4-250', '203', '203', 'PPLB', 'DT', '10', '0', '20', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0');

-- Dymo
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Dymo', 'LabelWriter 450', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '2', '0'),
  ('Dymo', 'LabelWriter 450 Turbo', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '2', '0'),
  ('Dymo', 'LabelWriter 450 Twin Turbo', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '2', '0'),
  ('Dymo', 'LabelWriter 4XL', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '4', '0'),
  ('Dymo', 'LabelWriter 550', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '2', '0'),
  ('Dymo', 'LabelWriter 550 Turbo', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '2', '0'),
  ('Dymo', 'LabelWriter 5XL', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '4', '0'),
  ('Dymo', 'LabelWriter Wireless', '300', '300', 'DYMO', 'DT', '2', '0', '3', '2', '1', '2', '-1', '0', '0', '-1', '0', '0', '0', '0', '0', '-1', '2', '0');

-- Monarch
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Monarch', '9416 203 dpi', '203', '203', 'MPL', 'DT,TT', '5', '0', '10', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Monarch', '9825 203 dpi', '203', '203', 'MPL', 'DT,TT', '5', '0', '10', '6', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Monarch', '9855 203 dpi', '203', '203', 'MPL', 'DT,TT', '5', '0', '10', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Monarch', '9855 300 dpi', '300', '300', 'MPL', 'DT,TT', '5', '0', '10', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Monarch', '9906 203 dpi', '203', '203', 'MPL', 'DT,TT', '5', '0', '10', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0'),
  ('Monarch', '9906 300 dpi', '300', '300', 'MPL', 'DT,TT', '5', '0', '10', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0');

-- SATO
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('SATO', 'CL408e', '203', '203', 'SPL', 'DT,TT', '3', '1', '5', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('SATO', 'CL412e', '305', '305', 'SPL', 'DT,TT', '3', '1', '5', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('SATO', 'CL608e', '203', '203', 'SPL', 'DT,TT', '3', '1', '5', '5', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '6', '0'),
  ('SATO', 'CL4NX', '203,305,609', '203', 'SPL', 'DT,TT', '3', '1', '5', '6', '2', '14', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '1'),
  ('SATO', 'CT4-LX', '203,305', '203', 'SPL', 'DT,TT', '3', '1', '5', '6', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('SATO', 'WS408', '203', '203', 'SPL', 'DT,TT', '3', '1', '5', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('SATO', 'M-84Pro', '203,305,609', '203', 'SPL', 'DT,TT', '3', '1', '5', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0');

-- Godex
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Godex', 'EZ-1200', '203', '203', 'Godex', 'DT,TT', '10', '0', '19', '4', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Godex', 'EZ-1300', '300', '300', 'Godex', 'DT,TT', '10', '0', '19', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Godex', 'G500', '203', '203', 'Godex', 'DT,TT', '10', '0', '19', '4', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Godex', 'G530', '300', '300', 'Godex', 'DT,TT', '10', '0', '19', '3', '2', '4', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Godex', 'RT700', '203', '203', 'Godex', 'DT,TT', '10', '0', '19', '4', '2', '7', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Godex', 'RT730', '300', '300', 'Godex', 'DT,TT', '10', '0', '19', '3', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Godex', 'DT4x', '203', '203', 'Godex', 'DT', '10', '0', '19', '5', '2', '7', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Godex', 'EZ2250i', '203', '203', 'Godex', 'DT,TT', '10', '0', '19', '6', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0');

-- CAB
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('CAB', 'A4+', '203,300,600', '300', 'CAB', 'DT,TT', '5', '0', '10', '4', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0'),
  ('CAB', 'SQUIX 4', '203,300,600', '300', 'CAB', 'DT,TT', '5', '0', '10', '4', '2', '10', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0'),
  ('CAB', 'MACH 4S', '203,300', '300', 'CAB', 'DT,TT', '5', '0', '10', '4', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('CAB', 'EOS2', '203,300', '300', 'CAB', 'DT,TT', '5', '0', '10', '3', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('CAB', 'EOS5', '203,300', '300', 'CAB', 'DT,TT', '5', '0', '10', '3', '2', '5', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0');

-- Kestrove 5
INSERT INTO printers (make, model, resolution, defResolution, defLanguage, type, defTemp, minTemp, maxTemp, defSpeed, minSpeed, maxSpeed, defBarOff, minBarOff, maxBarOff, defBlackMark, minBlackMark, maxBlackMark, cutter, peeler, rewinder, printerRot, headwidth, rfid) VALUES
  ('Kestrove 5', 'Kestrove 5', '203', '203', 'ZPL', 'DT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Kestrove 5', 'Kestrove 5 Plus', '203,300', '203', 'ZPL', 'DT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Kestrove 5', 'Kestrove 5 Pro', '203,300', '203', 'ZPL', 'DT,TT', '15', '0', '30', '6', '2', '8', '-1', '0', '0', '0', '0', '10', '1', '1', '1', '0', '4', '0'),
  ('Kestrove 5', 'Kestrove 5T', '203', '203', 'ZPL', 'DT,TT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0'),
  ('Kestrove 5', 'Kestrove 5 Wireless', '203', '203', 'ZPL', 'DT', '15', '0', '30', '4', '2', '6', '-1', '0', '0', '0', '0', '10', '1', '1', '0', '0', '4', '0');

-- Notes and languages to try. Models that ship with either EPL or ZPL
-- firmware get both: when the test label comes out without text, the other
-- language is tried.
UPDATE printers SET trylang = 'epl/zpl',
  notes = 'Make sure labels are loaded and the printer has been calibrated (hold the feed button until the light flashes once) before the test label prints.'
  WHERE make = 'Zebra' AND model IN ('LP2844', 'TLP2844', 'ZP450');
UPDATE printers SET selectnotes = 'This printer connects over Bluetooth or USB. Pair it with this computer before you go on.'
  WHERE make = 'Datamax' AND model = 'MP Compact 4  203 dpi';
UPDATE printers SET selectnotes = 'The printer must be switched to IPL, Fingerprint or ESim before it is set up. The printer''s configuration label shows which language it uses.'
  WHERE make = 'Intermec';
UPDATE printers SET notes = 'Load a roll of DYMO LabelWriter labels before the test label prints.'
  WHERE make = 'Dymo';
