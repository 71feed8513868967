// bench/ecmascript/regexp_text.js
// A regular-expression workload over a 1 MB text: words, numbers, dates and addresses counted, matched, tested, replaced and split.
var words = ["the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "Alpha", "Beta", "gamma",
             "delta", "network", "browser", "window", "script", "value", "object", "string", "number"];
var seed = 97;
function next(n) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return Math.floor(seed / 65536) % n;
}
var parts = [];
var size = 0;
while (size < 1048576) {
    var kind = next(10);
    var piece;
    if (kind < 6)
        piece = words[next(words.length)];
    else if (kind == 6)
        piece = "" + next(100000);
    else if (kind == 7)
        piece = (1990 + next(30)) + "-" + (10 + next(3)) + "-" + (10 + next(18));
    else if (kind == 8)
        piece = words[next(words.length)] + "@" + words[next(words.length)] + ".example";
    else
        piece = words[next(words.length)] + ".";
    parts.push(piece);
    size += piece.length + 1;
    if (next(12) == 0) {
        parts.push("\n");
        size += 1;
    }
}
var text = parts.join(" ");

var checksum = text.length;
function mix(n) {
    checksum = (checksum * 31 + n) % 1000000007;
}

var patterns = [/\b[A-Z][a-z]+\b/g, /\d{4}-\d\d-\d\d/g, /[a-z]+@[a-z]+\.example/g, /\b(?:fox|dog)\b/g, /o[a-z]*e/g];
for (var p = 0; p < patterns.length; p++) {
    var found = text.match(patterns[p]);
    mix(found == null ? 0 : found.length);
    if (found != null)
        mix(found[found.length - 1].length);
}

var dates = /(\d{4})-(\d\d)-(\d\d)/g;
var yearSum = 0;
var m;
while ((m = dates.exec(text)) != null)
    yearSum += parseInt(m[1], 10) + parseInt(m[3], 10);
mix(yearSum % 1000000007);

var lines = text.split("\n");
mix(lines.length);
var numbered = 0;
var blank = /^\s*$/;
var hasNumber = /\d+/;
for (var i = 0; i < lines.length; i++) {
    if (blank.test(lines[i]))
        continue;
    if (hasNumber.test(lines[i]))
        numbered++;
}
mix(numbered);

var replaced = text.replace(/browser|window/g, "W");
mix(replaced.length);
var squeezed = text.replace(/\s+/g, " ");
mix(squeezed.length);
var tokens = text.split(/[ .@\n-]+/);
mix(tokens.length);
print(checksum);
