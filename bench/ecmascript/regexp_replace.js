// bench/ecmascript/regexp_replace.js
// Matches, searches and globally replaces patterns over a 1 MB text.
var names = ["anna", "bert", "carl", "dora", "emil", "frida", "gustav", "hanna"];
var verbs = ["running", "reading", "writing", "sleeping", "walking", "talking"];
var lines = [];
for (var i = 0; i < 28000; i++)
    lines.push(names[i % 8] + "@" + names[(i * 3) % 8] + ".com is " + verbs[i % 6] + " at " + (i % 24) + ":" + (i % 60) + ". ");
var text = lines.join("");
var addresses = text.match(/(\w+)@(\w+)\.com/g);
var swapped = text.replace(/(\w+)@(\w+)\.com/g, "$2 at $1");
var times = text.replace(/\b(\d+):(\d+)\b/g, function (m, h, mm) { return mm + "/" + h; });
var gerunds = text.match(/\b\w+ing\b/g);
var found = 0;
var pattern = /(\w+)ing at (\d+)/g;
var m;
while ((m = pattern.exec(text)) !== null)
    found += m[2].length;
print(text.length, addresses.length, swapped.length, times.length, gerunds.length, found, text.search(/hanna@frida/));
