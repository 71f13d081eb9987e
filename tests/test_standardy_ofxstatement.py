"""The banks' standard statements beside readers that are not Mirvano's.

mirvano-cli converts each camt.053 and MT940 sample of tests/data for the
account of a statement of it (--format camt053 or mt940, one statement per
file). The gpc plugin of ofxstatement (Debian's ofxstatement-plugins) then
reads every statement file it writes, as test_priklady_ofxstatement.py
reads them, with ofxstatement's own check that the old balance and the items
make the new balance.

camt.053: ofxstatement's ISO 20022 reader (the iso20022 plugin) reads the
sample too, and its statement must agree with Mirvano's: the number of
items, the sums of the credits and of the debits, and both balances. Where
that reader differs from the standard as Mirvano reads it, and what is done
about it:

- It reads the first statement (Stmt) of a file alone
  (`tree.find("./s:BkToCstmrStmt/s:Stmt")`): Mirvano's statement of that
  statement's account and currency is the one compared.
- It takes the opening balance as OPBD alone (`bal_amts["OPBD"]`, a KeyError
  otherwise): Slovak and Czech banks state it as PRCD, the closing balance of
  the statement before, which is the same figure. A sample that states PRCD
  is given to it with PRCD written OPBD.
- It reads a balance without its sign (CdtDbtInd): its balances are compared
  by their magnitude, and the sign of Mirvano's by the sample's CdtDbtInd,
  which the test reads itself.
- It reads every entry, whatever its status (Sts): pending (PDNG) and
  informative entries are no bookings, which Mirvano leaves out. Its lines
  of entries whose status is not BOOK (found by the reference that it reads
  as refnum) are taken out before the comparison.
- It reads an entry as one line, whatever its transaction details: Mirvano
  books an item per detail where the details state their amounts, and they
  add up to the entry. The table below says by hand what Mirvano books of
  each such entry, its items and their debits and credits, in place of
  ofxstatement's one line.

MT940 has no reader in Debian: each statement is checked against the
balances that the file states and a table of its items written by hand.

Usage: test_standardy_ofxstatement.py MIRVANO_CLI PROGRAM_FOLDER SAMPLES_FOLDER
Exits with 77 (skipped) when the plugins are not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from decimal import Decimal

try:
    from ofxstatement.plugin import get_plugin
    from ofxstatement.ui import UI
    get_plugin("gpc", UI(), {})
    get_plugin("iso20022", UI(), {})
except Exception as e:  # the package, or one of its plugins, is missing
    print("SKIP: ofxstatement with its gpc and iso20022 plugins is not available (%s); "
          "install the Debian package ofxstatement-plugins" % e)
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_priklady_ofxstatement import precitaj  # noqa: E402

# camt.053: the sample, the account and currency of each of its statements,
# and what Mirvano books of an entry of several details, by the reference
# that ofxstatement reads of the entry: the items, their debits and credits
# (a card settlement of 302.10 less 2.10 of fees is one credit of 300.00 to
# ofxstatement, two items to Mirvano).
CAMT = [
    ("camt053_001_02_sk.xml", [("SK9709000000000012345678", "EUR")],
     {"240305-0003-1": (3, Decimal("0"), Decimal("300.00"))}),
    ("camt053_001_08_viac_uctov.xml",
     [("SK4175000000004010202020", "EUR"), ("CZ0401000000190123456789", "CZK"),
      ("SK4175000000004010202020", "USD")],
     {"K24106A0004/1": (2, Decimal("2.10"), Decimal("302.10"))}),
]

# MT940: the sample, and of each of its accounts the account, its currency,
# the opening and closing balance as the file states them, and its items by
# hand: the posting date (DDMMYY, as the plugin reads it), the amount (a debit
# negative), the variable symbol.
MT940 = [
    ("mt940_sk.sta", [
        ("SK9709000000000012345678", "EUR", Decimal("1520.30"), Decimal("1743.80"), [
            ("291223", Decimal("250.00"), "2024001"),
            ("020124", Decimal("-89.90"), "7712345"),
            ("020124", Decimal("89.90"), "7712345"),
            ("030124", Decimal("-25.00"), ""),
            ("040124", Decimal("-1.50"), ""),
        ])]),
    ("mt940_cz.sta", [
        ("CZ5508000000001234567899", "CZK", Decimal("25000.00"), Decimal("33510.00"), [
            ("150424", Decimal("-3490.00"), "20240415"),
            ("150424", Decimal("12000.00"), "2024099"),
        ]),
        ("CZ9320100000002000145399", "EUR", Decimal("-100.00"), Decimal("500.00"), [
            ("150424", Decimal("600.00"), ""),
        ])]),
]

S = "{%s}"


def spusti(priecinok, prostredie, argumenty):
    return subprocess.run([os.path.join(priecinok, "mirvano-cli")] + argumenty, env=prostredie,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def konvertuj(priecinok, prostredie, tmp, vzorky, nazov, format_, ucty, chyby):
    """The statement file that mirvano-cli writes of sample `nazov` for each
    account and currency of `ucty`: a profile of each, on one input folder,
    each with an output folder of its own, run in turn (--all-profiles)."""
    vstup = os.path.join(tmp, "vstup")
    shutil.rmtree(vstup, ignore_errors=True)
    os.makedirs(vstup)
    for subor in os.listdir(priecinok):
        if subor.startswith("user.dat"):
            os.remove(os.path.join(priecinok, subor))
    shutil.copy(os.path.join(vzorky, nazov), vstup)
    vystupy = []
    for i, (ucet, mena) in enumerate(ucty):
        vystup = os.path.join(tmp, "vystup%d" % i)
        shutil.rmtree(vystup, ignore_errors=True)
        os.makedirs(vystup)
        vystupy.append(vystup)
        profil = [] if i == 0 else ["--profile", "P%d" % i, "--new-profile"]
        beh = spusti(priecinok, prostredie,
                     ["--save"] + profil + ["--input", vstup, "--output", vystup, "--account", ucet,
                                            "--currency", mena, "--number", "1",
                                            "--periodicity", "0", "--format", format_])
        if beh.returncode != 0:
            chyby.append("%s: the profile of %s %s: %s" % (nazov, ucet, mena, beh.stdout))
    beh = spusti(priecinok, prostredie, ["--all-profiles"])
    statements = []
    for (ucet, mena), vystup in zip(ucty, vystupy):
        gpc = [os.path.join(vystup, s) for s in os.listdir(vystup) if s.endswith(".gpc")]
        if len(gpc) != 1:
            chyby.append("%s (%s %s): expected one statement, found %s; mirvano-cli exited "
                         "with %d:\n%s" % (nazov, ucet, mena, gpc, beh.returncode, beh.stdout))
            gpc = [None]
        statements.append(gpc[0])
    return statements


def vypisy_pre_ofx(cesta, tmp):
    """Each statement of the sample in a file of its own, PRCD written OPBD,
    and the status of every entry by each of its references and the signs of
    its opening and closing balance (True for a debit)."""
    strom = ET.parse(cesta)
    koren = strom.getroot()
    menny = koren.tag[1:koren.tag.index("}")]
    ET.register_namespace("", menny)
    n = lambda meno: S % menny + meno  # noqa: E731
    spravy = koren.find(n("BkToCstmrStmt"))
    vsetky = spravy.findall(n("Stmt"))
    vysledok = []
    for i, stmt in enumerate(vsetky):
        stavy = {}
        for ntry in stmt.findall(n("Ntry")):
            sts = ntry.find(n("Sts"))
            stav = sts.find(n("Cd")).text if sts.find(n("Cd")) is not None else sts.text
            for ref in ntry.iter(n("AcctSvcrRef")):
                stavy[ref.text] = stav
        znamienka = {}
        for bal in stmt.findall(n("Bal")):
            cd = bal.find(n("Tp")).find(n("CdOrPrtry")).find(n("Cd"))
            if cd.text == "PRCD":
                cd.text = "OPBD"
            znamienka[cd.text] = bal.find(n("CdtDbtInd")).text == "DBIT"
        for ina in vsetky:
            if ina is not stmt:
                spravy.remove(ina)
        subor = os.path.join(tmp, "ofx-%d-%s" % (i, os.path.basename(cesta)))
        strom.write(subor, encoding="UTF-8", xml_declaration=True)
        for ina in vsetky:
            if ina is not stmt:
                spravy.append(ina)
        # Put back in their order for the next one.
        for ina in vsetky:
            spravy.remove(ina)
        for ina in vsetky:
            spravy.append(ina)
        vysledok.append((subor, stavy, znamienka))
    return vysledok


def sumy(riadky):
    sumy_ = [r.amount for r in riadky]
    return len(sumy_), -sum(s for s in sumy_ if s < 0), sum(s for s in sumy_ if s > 0)


def camt(priecinok, prostredie, tmp, vzorky, chyby):
    for nazov, ucty, rozdelene in CAMT:
        gpc = konvertuj(priecinok, prostredie, tmp, vzorky, nazov, "camt053", ucty, chyby)
        for (ucet, mena), vypis_gpc, (pre_ofx, stavy, znamienka) in zip(
                ucty, gpc, vypisy_pre_ofx(os.path.join(vzorky, nazov), tmp)):
            kde = "%s (%s %s)" % (nazov, ucet, mena)
            ofx = get_plugin("iso20022", UI(), {}).get_parser(pre_ofx).parse()
            zauctovane = [r for r in ofx.lines if stavy.get(r.refnum) == "BOOK"]
            ocakavane = sumy([r for r in zauctovane if r.refnum not in rozdelene])
            for r in zauctovane:
                if r.refnum in rozdelene:
                    ocakavane = tuple(a + b for a, b in zip(ocakavane, rozdelene[r.refnum]))
            vypis = precitaj_vypis(kde, vypis_gpc, chyby)
            if vypis is None:
                continue
            najdene = sumy(vypis.lines)
            if najdene != ocakavane:
                chyby.append("%s: items, debits, credits %s, ofxstatement's booked %s"
                             % (kde, najdene, ocakavane))
            for co, mirvano, ich, zaporny in (
                    ("opening", vypis.start_balance, ofx.start_balance, znamienka["OPBD"]),
                    ("closing", vypis.end_balance, ofx.end_balance, znamienka["CLBD"])):
                if abs(mirvano) != ich or (mirvano < 0) != (zaporny and ich != 0):
                    chyby.append("%s: %s balance %s, ofxstatement's %s, %s in the sample"
                                 % (kde, co, mirvano, ich, "a debit" if zaporny else "a credit"))
            print("%s: %d items, debits %s, credits %s, balances %s -> %s" % (
                kde, najdene[0], najdene[1], najdene[2], vypis.start_balance, vypis.end_balance))


def precitaj_vypis(kde, vypis_gpc, chyby):
    """The statement that the gpc plugin reads from vypis_gpc (None: Mirvano
    wrote none), or None with the reason in chyby when it refuses it."""
    if vypis_gpc is None:
        return None
    try:
        return precitaj(vypis_gpc, chyby)
    except Exception as e:  # the plugin refused the file, or ofxstatement its balances
        chyby.append("%s: %s: %r" % (kde, os.path.basename(vypis_gpc), e))
        return None


def mt940(priecinok, prostredie, tmp, vzorky, chyby):
    for nazov, ucty in MT940:
        gpc = konvertuj(priecinok, prostredie, tmp, vzorky, nazov, "mt940",
                        [(u[0], u[1]) for u in ucty], chyby)
        for (ucet, mena, pociatocny, konecny, polozky), vypis_gpc in zip(ucty, gpc):
            kde = "%s (%s %s)" % (nazov, ucet, mena)
            vypis = precitaj_vypis(kde, vypis_gpc, chyby)
            if vypis is None:
                continue
            najdene = [(r.date.strftime("%d%m%y"), r.amount,
                        r.memo.split("VS: ")[1].split(",")[0] if "VS: " in (r.memo or "") else "")
                       for r in vypis.lines]
            if najdene != polozky:
                chyby.append("%s: items %s, by hand %s" % (kde, najdene, polozky))
            if (vypis.start_balance, vypis.end_balance) != (pociatocny, konecny):
                chyby.append("%s: balances %s -> %s, the file's %s -> %s" % (
                    kde, vypis.start_balance, vypis.end_balance, pociatocny, konecny))
            print("%s: %d items, balances %s -> %s" % (
                kde, len(najdene), vypis.start_balance, vypis.end_balance))


def hlavny(cli, program, vzorky):
    chyby = []
    with tempfile.TemporaryDirectory() as tmp:
        priecinok = os.path.join(tmp, "program")
        os.makedirs(priecinok)
        for subor in ("default.dat", "release.nfo"):
            shutil.copy(os.path.join(program, subor), priecinok)
        shutil.copy(cli, os.path.join(priecinok, "mirvano-cli"))
        prostredie = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
        camt(priecinok, prostredie, tmp, vzorky, chyby)
        mt940(priecinok, prostredie, tmp, vzorky, chyby)
    for chyba in chyby:
        print("FAIL: " + chyba)
    return 1 if chyby else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    sys.exit(hlavny(*sys.argv[1:]))
