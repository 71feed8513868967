// Regular-expression syntax as a table of pattern, subject and exec result (the results were checked against
// another engine once). A group that took no part shows as U.
function show(result) {
    if (result === null)
        return "null";
    var parts = [];
    for (var i = 0; i < result.length; i++)
        parts[i] = result[i] === undefined ? "U" : "'" + escape(result[i]) + "'";
    return "[" + parts.join(",") + "] at " + result.index;
}
var cases = [
    // alternatives left to right, quantifiers greedy and lazy
    [/a|ab/, "abc"], [/ab|a/, "abc"], [/a*/, "aaab"], [/a*?/, "aaab"], [/a+?/, "aaab"], [/a??b/, "ab"],
    [/a{2}/, "aaaa"], [/a{2,}/, "aaaa"], [/a{1,3}/, "aaaa"], [/a{1,3}?/, "aaaa"], [/a{0}b/, "ab"], [/x{2,3}?y/, "xxxy"],
    [/a{,2}/, "a{,2}"], [/a{/, "a{"], [/}/, "}"], [/]/, "]"],
    // escapes
    [/\d+/, "ab123c"], [/\D+/, "12ab3"], [/\w+/, "  a_1 "], [/\W/, "ab c"], [/\s+/, "a \t\n\v\f\r\xa0b"], [/\S+/, " ab "],
    [/\x41\u0042/, "AB"], [/\cJ/, "a\nb"], [/\0/, "a\0b"], [/\t\n\v\f\r/, "\t\n\v\f\r"], [/\./, "a.b"], [/\//, "a/b"],
    [/\u0100/, "a"], [/\q/, "q"], [/a\bc/, "a\bc"], [/[\b]/, "a\bb"], [/\c/, "\\c"],
    // classes
    [/[abc]+/, "xxbcay"], [/[^abc]+/, "abxyc"], [/[a-c]+/, "dcbae"], [/[-a]+/, "b-a-"], [/[a-]+/, "b-a-"],
    [/[\d-z]+/, "a1-z"], [/[]a/, "a"], [/[^]/, "\n"], [/[\]]/, "a]"], [/[.]/, "a.b"], [/[\x41-\x43]+/, "ABCD"],
    [/[\w.]+/, "a.b c"], [/[\s\S]+/, "a\nb"], [/[^\d]/, "1a"],
    // groups, lookahead and backreferences
    [/a(b)?c/, "xac"], [/(a)|(b)/, "b"], [/(?:ab)+/, "ababx"], [/(a(b(c)))/, "abc"], [/(z)((a+)?(b+)?(c))*/, "zaacbbbcac"],
    [/(a)*/, "aa"], [/(a|b)*c/, "abac"], [/(a*)*b/, "b"], [/(a*)+b/, "aab"], [/(?:a|())*b/, "ab"],
    [/(?=(a+))a*b\1/, "baaabac"], [/(?=(a+))/, "baaabac"], [/(?!a)\w/, "abc"], [/(?!(a))\w\1/, "abc"], [/a(?=b)/, "acab"],
    [/(.)\1/, "abccd"], [/(a)\1/i, "aA"], [/\1(a)/, "aa"], [/(a)?\1b/, "b"], [/(a)(b)\2/, "abb"],
    // anchors and boundaries
    [/^abc$/, "abc"], [/^b/, "ab"], [/^b/m, "a\nb"], [/a$/m, "a\nb"], [/a$/, "a\nb"], [/$/, "ab"], [/^/, "ab"],
    [/\bfoo\b/, "a foo b"], [/\Boo\B/, "foob"], [/\b/, "  "],
    // the dot and line ends, case folding
    [/a.c/, "a\nc a\rc abc"], [/A/i, "a"], [/[a-z]+/i, "ABC"], [/\xe9/i, "\xc9"], [/[^a]/i, "A"], [/\xdf/i, "S"],
    [/\xff/i, "\xff"], [/a/, "\0a"], [/\0a/, "x\0a"]
];
for (var i = 0; i < cases.length; i++)
    print(i, cases[i][0], show(cases[i][0].exec(cases[i][1])));

// A global exec loop walks the matches and sets lastIndex; a failed exec resets it.
var re = /o+/g;
var m;
while ((m = re.exec("foo boo zoo")) != null)
    print("global", m[0], m.index, re.lastIndex);
print("after the loop", re.lastIndex);
re.lastIndex = 10;
print("lastIndex past the text", re.exec("foo"), re.lastIndex);
var sticky = /^b/g;
sticky.lastIndex = 1;
print("caret with lastIndex 1", sticky.exec("ab"), sticky.lastIndex);
// A failed match resets lastIndex also for a non-global expression.
var plain = /o/;
plain.lastIndex = 2;
print("non-global ignores lastIndex", plain.exec("foo").index, plain.lastIndex, plain.test("x"), plain.lastIndex);
var empty = /x*/g;
print("empty match", empty.exec("ab").index, empty.lastIndex, empty.exec("ab").index, empty.lastIndex);
