// escape and unescape.
print(escape("a b"), escape("AZaz09@*_+-./"), escape("%&=?#"), escape(unescape("%E9")));
print(escape("tab\there"), escape(), escape(12.5), escape("nul\0inside"));
print(unescape("%41%u0042%zz%"), unescape("%u0141"), unescape("%4"), unescape("100%"), unescape("%u12"));
print(unescape(escape("round trip: ~!()")) === "round trip: ~!()");
print(unescape("a%00b").length, escape("a%00b"));
