"""The generator's check of method keys against the declared types of their members."""
import os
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


if __name__ == "__main__":
    unittest.main()
