// bench/ecmascript/string_build.js
// Builds a long text with +=, splits it into words and joins them again.
var text = "";
for (var i = 0; i < 40000; i++)
    text += "word" + (i % 1000) + " ";
var total = 0;
for (var round = 0; round < 5; round++) {
    var words = text.split(" ");
    var joined = words.join("-");
    total += words.length + joined.length;
}
print(text.length, total);
