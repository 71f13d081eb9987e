"""The example mappings' statements read by an independent ABO reader.

mirvano-cli converts each sample export of mapovania/ by its mapping
(--mapping); the gpc plugin of ofxstatement (Debian's ofxstatement-plugins)
then reads the statement file record by record. The items it finds must be
those of the sample: their number, the sum of the credits and the sum of the
debits; and the balances it reads from the header must agree with them
(ofxstatement's statement check: old balance plus the items is the new
balance). The two turnovers of the header, which the plugin reads but does
not hand on, are read here from their positions.

The statements of a sample that states its balances (fio_banka, mbank_sk)
carry them as the old and new balance of the header; the others start from 0.

Where the same package has a reader of the bank's own CSV export (airbankcz,
raiffeisencz, unicreditcz, mbank.sk), that reader reads the sample export
too, and its lines must be the statement's items: as many, with the same sum
of credits and of debits. Those readers book a fee beside an amount as a line
of its own, as the mappings do ("fees": {"booking": "item"}), so both sides
count the fee as one debit item of the same money and are compared as they
are. A reader leaves out what it does not book (Air Bank's card payments not
yet posted), as the mapping does. Where it reads the balances of the export
(mbank.sk), they are the statement's.

The wallet's download in several currencies (paypal_pl) is converted by one
profile of each currency (mirvano-cli --save ... --currency, then
--all-profiles), and each currency's statement is compared with what the
paypal reader, set to that currency, reads of the sample. That reader books
the gross amount and reads no fee; the sample has none, so both sides mean
the same money.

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

# What each sample holds, summed by hand: items, debits and credits; the
# opening balance that the sample states (0 where it states none, so that
# its statement starts from 0); and the ofxstatement reader of the bank's
# own export that reads it too, if any.
PRIKLADY = [
    ("fio_banka", 4, Decimal("1864.90"), Decimal("15500.50"), Decimal("20000.00"), None),
    ("slovenska_banka", 4, Decimal("91.30"), Decimal("1470.50"), 0, None),
    ("paypal", 4, Decimal("1019.99"), Decimal("1292.78"), 0, None),
    ("airbank_cz", 9, Decimal("18516.35"), Decimal("24512.35"), 0, "airbankcz"),
    ("raiffeisen_cz", 11, Decimal("15956.18"), Decimal("25008.54"), 0, "raiffeisencz"),
    ("unicredit_cz", 6, Decimal("10105.00"), Decimal("21704.12"), 0, "unicreditcz"),
    ("mbank_sk", 7, Decimal("885.20"), Decimal("850.35"), Decimal("1250.00"), "mbank.sk"),
    ("revolut", 9, Decimal("466.89"), Decimal("2050.00"), 0, None),
    ("wise", 7, Decimal("576.85"), Decimal("2500.00"), 0, None),
    ("stripe", 6, Decimal("352.30"), Decimal("406.85"), 0, None),
]

# The wallet's download in several currencies (paypal_pl): one profile of
# each currency on one input folder and mapping, a statement of each; the
# paypal reader reads the sample once per currency (its setting
# "currency"). What each currency holds: items, debits, credits, and the
# opening balance that its Saldo column gives.
PENAZENKA = ("paypal_pl", [
    ("PLN", "2612345678", 2, Decimal("500.00"), Decimal("1250.00"), Decimal("2500.00")),
    ("EUR", "2612345679", 3, Decimal("119.99"), Decimal("300.00"), Decimal("300.00")),
    ("USD", "2612345680", 2, Decimal("11.00"), Decimal("89.00"), Decimal("111.00")),
])

try:
    from ofxstatement.plugin import get_plugin
    from ofxstatement.ui import UI
    for plugin in {"gpc", "paypal"} | {p[5] for p in PRIKLADY if p[5]}:
        get_plugin(plugin, UI(), {})
except Exception as e:  # the package, or one of its plugins, is missing
    print("SKIP: ofxstatement with its plugins gpc, paypal, airbankcz, raiffeisencz, unicreditcz "
          "and mbank.sk is not available (%s); install the Debian package ofxstatement-plugins" % e)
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


def citaj_export(plugin, cesta, nastavenia=None):
    """The amounts of the lines that a bank's reader finds in its export, and
    the opening and closing balance that it reads there (None where none)."""
    parser = get_plugin(plugin, UI(), nastavenia or {}).get_parser(cesta)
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
    return ([r.amount for r in parser.statement.lines], parser.statement.start_balance,
            parser.statement.end_balance)


def sucty(sumy):
    """Items, debits and credits of a list of signed amounts."""
    return (len(sumy), -sum(s for s in sumy if s < 0), sum(s for s in sumy if s > 0))


def penazenka(priecinok, prostredie, tmp, mapovania, chyby):
    """The wallet's download: a profile of each currency, --all-profiles, a
    statement of each currency read by the gpc reader and compared with what
    the paypal reader finds of that currency in the sample."""
    nazov, meny = PENAZENKA
    cli = os.path.join(priecinok, "mirvano-cli")
    vstup = os.path.join(tmp, nazov, "vstup")
    os.makedirs(vstup)
    shutil.copy(os.path.join(mapovania, nazov + ".csv"), vstup)
    for i, (mena, ucet, _, _, _, _) in enumerate(meny):
        vystup = os.path.join(tmp, nazov, mena)
        os.makedirs(vystup)
        # The first currency in the profile that the program starts with.
        profil = [] if i == 0 else ["--profile", mena, "--new-profile"]
        ulozenie = subprocess.run(
            [cli, "--save"] + profil +
            ["--input", vstup, "--output", vystup, "--account", ucet, "--currency", mena,
             "--number", "1", "--periodicity", "0",
             "--mapping", os.path.join(mapovania, nazov + ".json")],
            env=prostredie, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if ulozenie.returncode != 0:
            chyby.append("%s: --save of %s exited with %d:\n%s"
                         % (nazov, mena, ulozenie.returncode, ulozenie.stdout))
            return
    beh = subprocess.run([cli, "--all-profiles"], env=prostredie, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True)
    if beh.returncode != 0:
        chyby.append("%s: --all-profiles exited with %d:\n%s" % (nazov, beh.returncode, beh.stdout))
        return
    zostali = [s for s in os.listdir(vstup) if s != ".mirvano.lock"]  # the runs' own lock
    if zostali:
        chyby.append("%s: the export was not moved: %s" % (nazov, zostali))
    for mena, _, polozky, debet, kredit, pociatocny in meny:
        vystup = os.path.join(tmp, nazov, mena)
        gpc = [s for s in os.listdir(vystup) if s.endswith(".gpc")]
        if len(gpc) != 1:
            chyby.append("%s %s: expected one statement, found %s" % (nazov, mena, gpc))
            continue
        cesta = os.path.join(vystup, gpc[0])
        try:
            vypis = precitaj(cesta, chyby)
        except Exception as e:
            chyby.append("%s %s: %s: %r" % (nazov, mena, gpc[0], e))
            continue
        with open(cesta, "rb") as f:
            if f.read(128)[19:22] != mena.encode():
                chyby.append("%s %s: the header is of another currency" % (nazov, mena))
        najdene = sucty([r.amount for r in vypis.lines])
        if najdene != (polozky, debet, kredit):
            chyby.append("%s %s: items, debits, credits %s, the sample's %s"
                         % (nazov, mena, najdene, (polozky, debet, kredit)))
        if (vypis.start_balance, vypis.end_balance) != (pociatocny, pociatocny + kredit - debet):
            chyby.append("%s %s: balances %s -> %s, expected %s -> %s"
                         % (nazov, mena, vypis.start_balance, vypis.end_balance, pociatocny,
                            pociatocny + kredit - debet))
        try:
            sumy, _, _ = citaj_export("paypal", os.path.join(mapovania, nazov + ".csv"),
                                      {"currency": mena, "charset": "cp1250"})
        except Exception as e:
            chyby.append("%s %s: the paypal reader: %r" % (nazov, mena, e))
            continue
        if sucty(sumy) != najdene:
            chyby.append("%s %s: the paypal reader finds items, debits, credits %s, the statement %s"
                         % (nazov, mena, sucty(sumy), najdene))
        print("%s %s: %d items, debits %s, credits %s, balances %s -> %s; the paypal reader agrees"
              % (nazov, mena, najdene[0], najdene[1], najdene[2], vypis.start_balance,
                 vypis.end_balance))


def hlavny(cli, program, mapovania):
    chyby = []
    with tempfile.TemporaryDirectory() as tmp:
        priecinok = os.path.join(tmp, "program")
        os.makedirs(priecinok)
        for subor in ("default.dat", "release.nfo"):
            shutil.copy(os.path.join(program, subor), priecinok)
        shutil.copy(cli, os.path.join(priecinok, "mirvano-cli"))
        prostredie = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
        for nazov, polozky, debet, kredit, pociatocny, plugin in PRIKLADY:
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
            if (vypis.start_balance, vypis.end_balance) != (pociatocny, pociatocny + kredit - debet):
                chyby.append("%s: balances %s -> %s, expected %s -> %s"
                             % (nazov, vypis.start_balance, vypis.end_balance, pociatocny,
                                pociatocny + kredit - debet))
            with open(cesta, "rb") as f:
                hlavicka = f.read(128)
            obraty = (Decimal(int(hlavicka[75:89])) / 100, Decimal(int(hlavicka[90:104])) / 100)
            if obraty != (debet, kredit):
                chyby.append("%s: header turnovers %s, the sample's %s" % (nazov, obraty, (debet, kredit)))
            print("%s: %d items, debits %s, credits %s, balance %s" % (
                nazov, najdene[0], najdene[1], najdene[2], vypis.end_balance))
            if plugin:
                try:
                    sumy, zaciatok, koniec = citaj_export(plugin,
                                                          os.path.join(mapovania, nazov + ".csv"))
                except Exception as e:  # the reader refused the sample
                    chyby.append("%s: the %s reader: %r" % (nazov, plugin, e))
                    continue
                export = sucty(sumy)
                if export != najdene:
                    chyby.append("%s: the %s reader finds items, debits, credits %s, the statement %s"
                                 % (nazov, plugin, export, najdene))
                print("%s: the %s reader: %d items, debits %s, credits %s" % (
                    nazov, plugin, export[0], export[1], export[2]))
                # A reader that reads the balances the export states: the
                # statement's are the same (the mbank.sk reader gives floats).
                if zaciatok is not None and koniec is not None:
                    citane = (Decimal(str(zaciatok)).quantize(Decimal("0.01")),
                              Decimal(str(koniec)).quantize(Decimal("0.01")))
                    if citane != (vypis.start_balance, vypis.end_balance):
                        chyby.append("%s: the %s reader finds balances %s, the statement %s"
                                     % (nazov, plugin, citane,
                                        (vypis.start_balance, vypis.end_balance)))
                    print("%s: the %s reader: balances %s -> %s" % (nazov, plugin, *citane))
        penazenka(priecinok, prostredie, tmp, mapovania, chyby)
    for chyba in chyby:
        print("FAIL: " + chyba)
    return 1 if chyby else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    sys.exit(hlavny(*sys.argv[1:]))
