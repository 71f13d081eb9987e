"""The example mappings' statements read by an independent ABO reader.

mirvano-cli converts each sample export of mapovania/ by its mapping
(--mapping); the gpc plugin of ofxstatement (Debian's ofxstatement-plugins)
then reads the statement file record by record. The items it finds must be
those of the sample: their number, the sum of the credits and the sum of the
debits; and the balances it reads from the header must agree with them
(ofxstatement's statement check: old balance plus the items is the new
balance). The two turnovers of the header, which the plugin reads but does
not hand on, are read here from their positions.

Where the same package has a reader of the bank's own CSV export (airbankcz,
raiffeisencz, unicreditcz, mbank.sk), that reader reads the sample export
too, and its lines must be the statement's items: as many, with the same sum
of credits and of debits. Those readers book a fee beside an amount as a line
of its own, as the mappings do ("fees": {"booking": "item"}), so both sides
count the fee as one debit item of the same money and are compared as they
are. A reader leaves out what it does not book (Air Bank's card payments not
yet posted), as the mapping does.

Two places where the plugin asks more than the statement holds:

- It follows the GPC description that Fio banka publishes, which allows only
  "0" or "-" as the sign of the two turnovers of the header (positions 90
  and 105), and refuses any other byte there (gpc.py, GPCParser.parse_record):

      act['debet_amount'] = self.get_money(line[75:89], line[89], '0')
      act['kredit_amount'] = self.get_money(line[90:104], line[104], '0')

  Mirvano's statements carry "+" in both places, as the accounting system
  that imports them takes them. When the plugin refuses the header for
  exactly that, and only then, it is given the header with those two bytes
  "0", its word for the same non-negative sign, after a check that they were
  "+". Every other byte is read as written.

- ofxstatement wants an identifier on every transaction for its OFX output
  (statement.py, StatementLine.assert_valid: `assert self.id or
  self.check_no or self.refnum`, called by StatementParser.parse), and the
  plugin takes it only from the document number of an item record
  (positions 36-48: `tr['tr_statmt_no'] = line[35:48].decode().lstrip('0')`),
  which Mirvano writes as zeros. So the records are fed to the plugin's
  parse_record one by one, as StatementParser.parse does, without that
  identifier check; the statement check is made.

The readers of the banks' exports are fed their records the same way, one by
one without the identifier check (mBank's lines without symbols have none).
The mbank.sk reader was written for an ofxstatement that handed the date a
payment was made on to it as text, and takes its length
(mbank_sk.py, MBankSKParser.parse_record):

    if len(stmt_line.date_user):
        stmt_line.date_user = datetime.datetime.strptime(line[0], self.date_format)...

while this ofxstatement parses it to a date first, so that the length fails
on every row. The reader is given that field as text, as it expects; it reads
the date itself from the same cell.

Usage: test_priklady_ofxstatement.py MIRVANO_CLI PROGRAM_FOLDER MAPPINGS_FOLDER
Exits with 77 (skipped) when the plugin is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from decimal import Decimal

# What each sample holds, summed by hand: items, debits and credits; and the
# ofxstatement reader of the bank's own export that reads it too, if any.
PRIKLADY = [
    ("fio_banka", 4, Decimal("1864.90"), Decimal("15500.50"), None),
    ("slovenska_banka", 4, Decimal("91.30"), Decimal("1470.50"), None),
    ("paypal", 4, Decimal("1019.99"), Decimal("1292.78"), None),
    ("airbank_cz", 9, Decimal("18516.35"), Decimal("24512.35"), "airbankcz"),
    ("raiffeisen_cz", 11, Decimal("15956.18"), Decimal("25008.54"), "raiffeisencz"),
    ("unicredit_cz", 6, Decimal("10105.00"), Decimal("21704.12"), "unicreditcz"),
    ("mbank_sk", 7, Decimal("885.20"), Decimal("850.35"), "mbank.sk"),
    ("revolut", 9, Decimal("466.89"), Decimal("2050.00"), None),
    ("wise", 7, Decimal("576.85"), Decimal("2500.00"), None),
    ("stripe", 6, Decimal("352.30"), Decimal("406.85"), None),
]

try:
    from ofxstatement.plugin import get_plugin
    from ofxstatement.ui import UI
    for plugin in {"gpc"} | {p[4] for p in PRIKLADY if p[4]}:
        get_plugin(plugin, UI(), {})
except Exception as e:  # the package, or one of its plugins, is missing
    print("SKIP: ofxstatement with its plugins gpc, airbankcz, raiffeisencz, unicreditcz and "
          "mbank.sk is not available (%s); install the Debian package ofxstatement-plugins" % e)
    sys.exit(77)

ZNAMIENKA = ((89, "debit turnover"), (104, "credit turnover"))


def precitaj(cesta, chyby):
    """The statement as the gpc plugin reads it, checked by ofxstatement."""
    parser = get_plugin("gpc", UI(), {}).get_parser(cesta)
    try:
        zaznamy = list(parser.split_records())
    finally:
        parser.input.close()
    for i, zaznam in enumerate(zaznamy):
        try:
            riadok = parser.parse_record(zaznam)
        except ValueError as e:
            if i != 0 or "Unknown sign" not in str(e):
                raise
            hlavicka = bytearray(zaznam)
            for pozicia, co in ZNAMIENKA:
                if hlavicka[pozicia:pozicia + 1] != b"+":
                    chyby.append("%s: the %s sign is %r, not '+'"
                                 % (cesta, co, bytes(hlavicka[pozicia:pozicia + 1])))
                hlavicka[pozicia] = ord("0")
            riadok = parser.parse_record(bytes(hlavicka))
            print("%s: the header's turnover signs given to the plugin as '0'" % os.path.basename(cesta))
        if riadok:
            parser.statement.lines.append(riadok)
    parser.statement.assert_valid()
    return parser.statement


def citaj_export(plugin, cesta):
    """The amounts of the lines that a bank's reader finds in its export."""
    parser = get_plugin(plugin, UI(), {}).get_parser(cesta)
    if plugin == "mbank.sk":
        povodna = parser.parse_value
        parser.parse_value = lambda hodnota, pole: (
            hodnota if pole == "date_user" else povodna(hodnota, pole))
        parser.csvfile = open(cesta, encoding=parser.encoding)  # its parse() opens it
        vstup = parser.csvfile
    else:
        vstup = parser.fin
    with vstup:
        for zaznam in parser.split_records():
            parser.cur_record += 1
            if not zaznam:
                continue
            riadok = parser.parse_record(zaznam)
            if riadok:
                parser.statement.lines.append(riadok)
    return [r.amount for r in parser.statement.lines]


def sucty(sumy):
    """Items, debits and credits of a list of signed amounts."""
    return (len(sumy), -sum(s for s in sumy if s < 0), sum(s for s in sumy if s > 0))


def hlavny(cli, program, mapovania):
    chyby = []
    with tempfile.TemporaryDirectory() as tmp:
        priecinok = os.path.join(tmp, "program")
        os.makedirs(priecinok)
        for subor in ("default.dat", "release.nfo"):
            shutil.copy(os.path.join(program, subor), priecinok)
        shutil.copy(cli, os.path.join(priecinok, "mirvano-cli"))
        prostredie = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
        for nazov, polozky, debet, kredit, plugin in PRIKLADY:
            vstup = os.path.join(tmp, nazov, "vstup")
            vystup = os.path.join(tmp, nazov, "vystup")
            os.makedirs(vstup)
            os.makedirs(vystup)
            shutil.copy(os.path.join(mapovania, nazov + ".csv"), vstup)
            beh = subprocess.run(
                [os.path.join(priecinok, "mirvano-cli"), "--input", vstup, "--output", vystup,
                 "--account", "2612345678", "--number", "1", "--periodicity", "0",
                 "--mapping", os.path.join(mapovania, nazov + ".json")],
                env=prostredie, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if beh.returncode != 0:
                chyby.append("%s: mirvano-cli exited with %d:\n%s" % (nazov, beh.returncode, beh.stdout))
                continue
            gpc = [s for s in os.listdir(vystup) if s.endswith(".gpc")]
            if len(gpc) != 1:
                chyby.append("%s: expected one statement, found %s" % (nazov, gpc))
                continue
            cesta = os.path.join(vystup, gpc[0])
            try:
                vypis = precitaj(cesta, chyby)
            except Exception as e:  # the plugin refused the file, or ofxstatement its balances
                chyby.append("%s: %s: %r" % (nazov, gpc[0], e))
                continue
            najdene = sucty([r.amount for r in vypis.lines])
            if najdene != (polozky, debet, kredit):
                chyby.append("%s: items, debits, credits %s, the sample's %s"
                             % (nazov, najdene, (polozky, debet, kredit)))
            if (vypis.start_balance, vypis.end_balance) != (0, kredit - debet):
                chyby.append("%s: balances %s -> %s, expected 0 -> %s"
                             % (nazov, vypis.start_balance, vypis.end_balance, kredit - debet))
            with open(cesta, "rb") as f:
                hlavicka = f.read(128)
            obraty = (Decimal(int(hlavicka[75:89])) / 100, Decimal(int(hlavicka[90:104])) / 100)
            if obraty != (debet, kredit):
                chyby.append("%s: header turnovers %s, the sample's %s" % (nazov, obraty, (debet, kredit)))
            print("%s: %d items, debits %s, credits %s, balance %s" % (
                nazov, najdene[0], najdene[1], najdene[2], vypis.end_balance))
            if plugin:
                try:
                    export = sucty(citaj_export(plugin, os.path.join(mapovania, nazov + ".csv")))
                except Exception as e:  # the reader refused the sample
                    chyby.append("%s: the %s reader: %r" % (nazov, plugin, e))
                    continue
                if export != najdene:
                    chyby.append("%s: the %s reader finds items, debits, credits %s, the statement %s"
                                 % (nazov, plugin, export, najdene))
                print("%s: the %s reader: %d items, debits %s, credits %s" % (
                    nazov, plugin, export[0], export[1], export[2]))
    for chyba in chyby:
        print("FAIL: " + chyba)
    return 1 if chyby else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    sys.exit(hlavny(*sys.argv[1:]))
