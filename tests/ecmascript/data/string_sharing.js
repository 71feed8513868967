// tests/ecmascript/data/string_sharing.js
// Strings that may share one record (equal matches of a global match, joined texts) stay independent values: appending to one, or to a variable holding it, leaves the others as they were.
var words = "ab cd ab cd ab abab".match(/\w+/g);
var first = words[0];
first += "!";
words[2] += "?";
print(words.join(","), first, words[0] === words[4], words[0] === "ab");
// Empty matches, one long repeated match (past any short-text sharing) and captures.
print("a1b22c333".match(/\d*/g).join("|"));
var digits = "0123456789012345678901234567890123456789";
var longs = (digits + " " + digits).match(/\d+/g);
longs[1] += "x";
print(longs[0] === digits, longs[1].length, longs[0].length);
var pairs = "k=v;k=v;k=w".match(/(\w)=(\w)/g);
print(pairs.length, pairs[0] === pairs[1], pairs[1] === pairs[2]);
// Texts joined by + are fresh records: growing one in place by += keeps the operands.
var left = "left", right = "right";
var joined = left + right;
var copy = joined;
joined += "!";
left += "?";
print(joined, copy, left, right, (left + right).length);
var built = "";
for (var i = 0; i < 40; i++)
    built += String.fromCharCode(97 + i % 26);
var kept = built;
built += built;
print(kept.length, built.length, built.substring(38, 42), kept === built.substring(0, 40));
