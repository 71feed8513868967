// bench/ecmascript/string_build.js
// Builds texts with +=, then splits them into words and joins them again.
var total = 0;
for (var piece = 0; piece < 60; piece++) {
    var text = "";
    for (var i = 0; i < 2000; i++)
        text += "word" + ((i + piece) % 1000) + " ";
    total += text.length;
}
for (var round = 0; round < 200; round++) {
    var words = text.split(" ");
    var joined = words.join("-");
    var again = joined.split("-").join(" ");
    total += words.length + joined.length + again.length;
}
print(text.length, total);
