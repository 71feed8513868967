// bench/ecmascript/regexp_replace.js
// Matches and globally replaces patterns over a long text.
var names = ["anna", "bert", "carl", "dora", "emil", "frida", "gustav", "hanna"];
var verbs = ["running", "reading", "writing", "sleeping", "walking", "talking"];
var text = "";
for (var i = 0; i < 4000; i++)
    text += names[i % 8] + "@" + names[(i * 3) % 8] + ".com is " + verbs[i % 6] + " at " + (i % 24) + ":" + (i % 60) + ". ";
var result = 0;
for (var round = 0; round < 3; round++) {
    var addresses = text.match(/(\w+)@(\w+)\.com/g);
    var swapped = text.replace(/(\w+)@(\w+)\.com/g, "$2 at $1");
    var times = text.replace(/\b(\d+):(\d+)\b/g, function (m, h, mm) { return mm + "/" + h; });
    var gerunds = text.match(/\b\w+ing\b/g);
    result += addresses.length + swapped.length + times.length + gerunds.length + text.search(/frida@gustav/);
}
print(text.length, result);
