// for-in over the global object lists the script's own variables, none of the standard names.
var first = 1;
var second = "two";
function third() {}
implicit = 4;
var names = "";
for (var name in this) names = names + name + " ";
print(names);
NaN = 1;
print(NaN, delete Infinity, typeof Infinity, delete first);
