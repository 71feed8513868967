// String match, search, replace and split: RegExp and text patterns, $ sequences, replacement functions, captures in split.
function show(result) {
    if (result === null)
        return "null";
    var parts = [];
    for (var i = 0; i < result.length; i++)
        parts[i] = result[i] === undefined ? "U" : "'" + result[i] + "'";
    return "[" + parts.join(",") + "]" + (result.index !== undefined ? " at " + result.index : "");
}
print("match:", show("banana".match(/(n)(a)/)), "banana".match(/(n)(a)/).input, show("banana".match(/x/)));
print("match global:", show("banana".match(/a/g)), show("ab".match(/x*/g)), show("banana".match(/x/g)));
print("match text:", show("a.b".match(".")), show("abc".match()), show("x+y".match("\\+")));
var g = /a/g;
g.lastIndex = 4;
"banana".match(g);
print("global match leaves lastIndex", g.lastIndex);
print("search:", "Hello".search(/l/), "Hello".search("z"), "a.c".search("."), "abc".search(), "aXb".search(/x/i));
var keep = /l/g;
keep.lastIndex = 3;
print("search ignores and keeps lastIndex:", "hello".search(keep), keep.lastIndex);
print("replace:", "foo".replace(/o/g, "0"), "foo".replace(/o/, "0"), "abc".replace(/x*/g, "-"), "a.b.c".replace(".", "!"),
      "aaa".replace("a", "b"), "abc".replace("", "-"), "abc".replace(/$/, "!"));
print("dollars:", "abc".replace(/b/, "[$&|$`|$'|$$]"), "abc".replace(/b/, "[$0|$1|$|$x|$9]"), "x".replace("x", "$"),
      "abc".replace(/(b)/, "$1$1$2$01"), "abc".replace("b", "$&$&"));
print("ten groups:", "abcdefghijk".replace(/(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)/, "$10-$1-$11-$010"));
print("unmatched group:", "ac".replace(/a(b)?c/, "[$1]"));
print("function:", "john smith".replace(/(\w+)\s(\w+)/, function (m, a, b, at, s) { return b + ", " + a + " " + at + " " + s; }),
      "aaa".replace(/a/g, function (m, at) { return at; }), "a-b".replace("-", function (m, at, s) { return "[" + m + at + s + "]"; }),
      "ab".replace(/(x)?b/, function (m, x) { return typeof x; }), "ab".replace(/b/, function () {}));
print("function result made a string:", "ab".replace("a", function () { return {toString: function () { return "T"; }}; }));
try {
    "abc".replace(/b/, function () { throw "from the function"; });
} catch (e) {
    print("a throw ends replace:", e);
}
var counter = /o/g;
counter.lastIndex = 2;
print("global replace ends with lastIndex", "foo".replace(counter, "0"), counter.lastIndex);
print("split:", show("a,b,,c".split(",")), show("a,b,,c".split(",", 2)), show("abc".split("")), show("abc".split()),
      show("".split(",")), show("".split("")), show("ab".split("ab")), show("a,b".split(",", 0)), show("a,b".split(",", -1)));
print("split by RegExp:", show("a1b22c".split(/\d+/)), show("a1b2c".split(/(\d)/)), show("abc".split(/(?:)/)),
      show("".split(/x/)), show("".split(/(?:)/)), show("ab".split(/a*?/)), show("ab".split(/a*/)),
      show("A<B>bold</B>and<CODE>coded</CODE>".split(/<(\/)?([^<>]+)>/)));
print("split limit with captures:", show("a1b2c".split(/(\d)/, 2)));
var big = "";
for (var i = 0; i < 200; i++) big += "word" + i + " ";
print("long text:", big.split(" ").length, big.replace(/\d+/g, "#").length, big.match(/word1\d*/g).length);
print("step limit in replace:", (function () {
    try {
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa".replace(/(a+)+b/, "x");
    } catch (e) {
        return e.name;
    }
})());
