"""The generator's check of method keys against the declared types of their members."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "bindgen"))
import bindgen  # noqa: E402

TABLE = """
area = "demo"
namespace = "Vantor.Demo"
header = "sdk/demo/Demo.h"

[[enum]]
name = "Thing.Kind"
members = ["A = 0", "B = 1"]

[[class]]
name = "Thing"
members = [{member}]
constants = [{constants}]
"""


def check(member: str, constant: str = "") -> str:
    """The generator's complaint about a table with this one member (and constant); "" when it accepts it."""
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "demo.toml")
        with open(path, "w") as f:
            f.write(TABLE.format(member='"' + member + '"', constants="'" + constant + "'" if constant else ""))
        try:
            model = bindgen.Model([bindgen.load_area(path)])
            bindgen.validate(model)
            bindgen.outputs(model, os.path.join(d, "cpp"), os.path.join(d, "java"), d)
        except bindgen.TableError as e:
            return str(e)
    return ""


class KeyCheck(unittest.TestCase):
    def test_keys_that_fit_their_members_are_accepted(self):
        for member in [
            "string getName() = getName___String",
            "void execute() = execute___Void",
            "bool getSpinnerEnabled() = getSpinnerEnabled___Boolean",
            "Thing.Kind getKind() = getKind___Thing_Kind",
            "void setKind(Thing.Kind kind, int n) = setKind___void_Thing_Kind_int",
            "list<string> getIds() = getIds___String",
            "static Thing find(list<string> ids) = find___Thing_String",
            "map<string,string> getParameters() = getParameters___Map",
            "new() = Thing___void",
            "new(string a, long b) = Thing____String_long",
            "static Thing none() = none",
        ]:
            with self.subTest(member=member):
                self.assertEqual(check(member), "")

    def test_keys_that_do_not_fit_are_refused_with_the_reason(self):
        for member, reason in [
            ("string getName() = getNames___String", "names method 'getNames'"),
            ("int getCount() = getCount___long", "the result of type int is written ['Integer', 'int']"),
            ("void setFlag(bool flag) = setFlag___void_int", "parameter flag of type bool"),
            ("void setFlag(bool flag) = setFlag___void_boolean_int", "more parameters than the member"),
            ("void setTwo(int a, int b) = setTwo___void_int", "parameter b of type int"),
            ("new(int a) = Thing___void", "constructor with parameters has an empty result type"),
            ("new() = Other___void", "must start with the class name"),
            ("Widget getWidget() = getWidget___Widget", "unknown type 'Widget'"),
            ("string getName()", "member without a method key"),
        ]:
            with self.subTest(member=member):
                self.assertIn(reason, check(member))

    def test_constants_are_typed(self):
        for constant, reason in [
            ('string VERSION = "1.0"', ""),
            ("int LIMIT = 12", ""),
            ('string Kind.READ = "read"', ""),
            ('string A.B.C = "x"', "bad constant"),
            ("string VERSION = 1.0", "expected a quoted string"),
            ("int LIMIT = many", "expected a int"),
            ("color RED = 1", "bad constant"),
        ]:
            with self.subTest(constant=constant):
                got = check("void ping() = ping___void", constant)
                if reason:
                    self.assertIn(reason, got)
                else:
                    self.assertEqual(got, "")


GENERATOR = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "bindgen", "bindgen.py")

# A sound table: each broken case below changes one row of it.
SOUND = """
namespace = "Vantor.Demo"
header = "sdk/demo/Demo.h"

[[enum]]
name = "Kind"
members = ["A = 0", "B = 1"]

[[class]]
name = "Base"
members = ["string getName() = getName___String"]

[[class]]
name = "Thing"
base = "Base"
members = ["static bool isReady() = isReady___boolean", "void setKind(Kind kind) = setKind___void_Kind"]

[[callback]]
name = "IDoneCallback"
methods = ["onDone(Thing thing)"]
"""


def run_generator(*tables: tuple[str, str]) -> tuple[int, str]:
    """Runs the generator as the build does over tables given as (file name, text): status and stderr."""
    with tempfile.TemporaryDirectory() as d:
        paths = []
        for name, text in tables:
            paths.append(os.path.join(d, name))
            with open(paths[-1], "w") as f:
                f.write(text)
        r = subprocess.run([sys.executable, GENERATOR, "--cpp-out", os.path.join(d, "cpp"), "--java-out",
                            os.path.join(d, "java"), *paths], capture_output=True, text=True)
        return r.returncode, r.stderr.replace(d + os.sep, "")


class BrokenRows(unittest.TestCase):
    def test_the_sound_table_generates(self):
        self.assertEqual(run_generator(("demo.toml", SOUND)), (0, ""))

    def test_each_broken_row_stops_the_generator_naming_the_table_the_member_and_why(self):
        for old, new, message in [
            ("static bool isReady()", "statc bool isReady()",
             "demo.toml: Thing.isReady: unknown modifier 'statc'"),
            ("void setKind(Kind kind) = ", "void setKind(Kind kind = ",
             "demo.toml: Thing.setKind: cannot read 'void setKind(Kind kind = setKind___void_Kind': its parameters "
             "take one '(' and one ')'"),
            ("string getName() = ", "string getName = ", "demo.toml: Base.'string getName = getName___String': "
             "cannot read"),
            ('name = "Thing"\n', "", "demo.toml: class #2: missing field 'name'"),
            ('name = "Base"\nmembers', 'name = "Base"\nbase = "Base"\nmembers',
             "demo.toml: class Base: its bases go round (Base -> Base): a class cannot be its own base"),
            ('name = "Base"\nmembers', 'name = "Base"\nbase = "Thing"\nmembers',
             "demo.toml: class Base: its bases go round (Base -> Thing -> Base)"),
            ('"static bool isReady() = isReady___boolean"',
             '"static bool isReady() = isReady___boolean", "static bool isReady() = isReady___Boolean"',
             "demo.toml: Thing.isReady: declared twice"),
            ('"void setKind(Kind kind) = setKind___void_Kind"',
             '"void setKind(Kind kind) = setKind___void_Kind", "void setKind(int kind) = setKind___void_Kind"',
             "demo.toml: Thing.setKind: key 'setKind___void_Kind' is also the key of"),
            ("static bool isReady()", "sync bool isReady()",
             "demo.toml: Thing.isReady: 'sync' and 'required' are for callback methods"),
            ("static bool isReady()", "batch bool isReady()",
             "demo.toml: Thing.isReady: 'batch' is for callback methods"),
            ('"onDone(Thing thing)"', '"batch onDone(Thing thing, Base base)"',
             "demo.toml: IDoneCallback.onDone: 'batch' is for an asynchronous callback method with one parameter"),
            ('"onDone(Thing thing)"', '"sync batch onDone(Thing thing)"',
             "demo.toml: IDoneCallback.onDone: 'batch' is for an asynchronous callback method with one parameter"),
            ('"onDone(Thing thing)"', '"static onDone(Thing thing)"',
             "demo.toml: IDoneCallback.onDone: 'static' and 'wrapped' are for class members"),
            ('"onDone(Thing thing)"', '"onDone(Thing thing)", "onDone(Base base)"',
             "demo.toml: IDoneCallback.onDone: declared twice"),
            ('members = ["A = 0", "B = 1"]', 'members = ["A = 0", "A = 1"]',
             "demo.toml: enum Kind: member A is named twice"),
            ('[[class]]\nname = "Base"', '[[enum]]\nname = "Kind"\nmembers = ["C = 0"]\n\n[[class]]\nname = "Base"',
             "demo.toml: enum Kind: already declared as enum Kind in demo.toml"),
            ('members = ["string getName() = getName___String"]', "members = []",
             "demo.toml: class Base: no members"),
            ('members = ["string getName() = getName___String"]', "",
             "demo.toml: class Base: no members"),
            ("void setKind(Kind kind)", "void setKind(Kinds kind)", "demo.toml: Thing.setKind: unknown type 'Kinds'"),
        ]:
            with self.subTest(new=new):
                self.assertIn(old, SOUND)
                status, err = run_generator(("demo.toml", SOUND.replace(old, new, 1)))
                self.assertEqual(status, 1, err)
                self.assertTrue(err.startswith("bindgen: " + message), err)
                self.assertNotIn("Traceback", err)
                self.assertEqual(err.count("\n"), 1, err)

    def test_a_class_in_two_tables_is_refused_naming_both(self):
        other = 'namespace = "Vantor.Other"\nheader = "sdk/other/Other.h"\n\n[[class]]\nname = "Thing"\n' \
                'members = ["void ping() = ping___void"]\n'
        status, err = run_generator(("demo.toml", SOUND), ("other.toml", other))
        self.assertEqual(status, 1)
        self.assertEqual(err, "bindgen: other.toml: class Thing: already declared as class Thing in demo.toml\n")

    def test_a_template_is_written_once_and_used_by_the_tables(self):
        template = '\n[[template]]\nname = "paging"\nmembers = ["{class} setLimit(int limit) = setLimit___{class}_int",' \
                   ' "int getLimit() = getLimit___int"]\n'
        uses = SOUND.replace('name = "Thing"\nbase = "Base"\n', 'name = "Thing"\nbase = "Base"\ntemplates = ["paging"]\n')
        other = 'namespace = "Vantor.Other"\nheader = "sdk/other/Other.h"\nincludes = ["sdk/demo/Demo.h"]\n\n' \
                '[[class]]\nname = "Page"\ntemplates = ["paging"]\n'
        with tempfile.TemporaryDirectory() as d:
            paths = [os.path.join(d, "demo.toml"), os.path.join(d, "other.toml")]
            for path, text in zip(paths, (uses + template, other)):
                with open(path, "w") as f:
                    f.write(text)
            model = bindgen.Model(bindgen.load_tables(paths))
            bindgen.validate(model)
        self.assertEqual([m.line for m in model.classes["Page"].members],
                         ["Page setLimit(int limit) = setLimit___Page_int", "int getLimit() = getLimit___int"])
        self.assertEqual([m.key for m in model.classes["Thing"].members][:2], ["setLimit___Thing_int", "getLimit___int"])
        status, err = run_generator(("demo.toml", SOUND.replace('base = "Base"\n', 'base = "Base"\ntemplates = ["nope"]\n')))
        self.assertEqual((status, err), (1, "bindgen: demo.toml: class Thing: unknown template 'nope'\n"))


class ExceptionTable(unittest.TestCase):
    ROWS = '[[area]]\narea = ""\nnamespace = "Vantor"\nexceptions = ["AError : VantorException"]\n\n' \
           '[[area]]\narea = "takeover"\nnamespace = "Vantor.Takeover"\nexceptions = [{rows}]\n'

    def generate(self, rows: str) -> tuple[int, str, str]:
        """Runs the exception mode on a table with these takeover rows: status, stderr and the header."""
        with tempfile.TemporaryDirectory() as d:
            table = os.path.join(d, "exceptions.toml")
            with open(table, "w") as f:
                f.write(self.ROWS.format(rows=rows))
            r = subprocess.run([sys.executable, GENERATOR, "--write-exceptions", "--exceptions", table, "--root", d,
                                "--cpp-out", os.path.join(d, "cpp")], capture_output=True, text=True)
            header = os.path.join(d, "cpp", "sdk", "bridge", "exceptions", "Exceptions.h")
            text = open(header).read() if os.path.exists(header) else ""
            return r.returncode, r.stderr.replace(d + os.sep, ""), text

    def test_every_class_lands_in_its_areas_namespace_under_its_base(self):
        status, err, header = self.generate('"BError : VantorException", "CError : BError"')
        self.assertEqual((status, err), (0, ""))
        takeover = header[header.index("namespace vantor::takeover {"):]
        self.assertIn("class CError : public ::vantor::takeover::BError {", takeover)
        self.assertIn('"Vantor.Takeover.CError", "vantor.android.takeover.CError"', takeover)
        self.assertNotIn("AError", takeover)

    def test_a_broken_row_is_refused_naming_the_table_and_the_class(self):
        for rows, message in [
            ('"CError : BError", "BError : VantorException"',
             "exceptions.toml: CError: unknown base 'BError' (a base comes before"),
            ('"BError VantorException"', "exceptions.toml: area takeover: bad row 'BError VantorException'"),
            ('"AError : VantorException"', "exceptions.toml: AError: declared twice"),
        ]:
            with self.subTest(rows=rows):
                status, err, _ = self.generate(rows)
                self.assertEqual(status, 1)
                self.assertTrue(err.startswith("bindgen: " + message), err)


if __name__ == "__main__":
    unittest.main()
