# The chart of make bench: throughput against text length, one panel per
# transform with a line for each kernel level and one for memcpy, from the
# figures that transforms_bench --chart=<data> writes.
#
#   gnuplot -e "data='chart.tsv'; out='chart.svg'; machine='...'" perf/chart.gp
if (!exists("machine")) machine = ""
# The headings: "bytes", "memcpy", then "<transform> <level>" for each level
# of each of the five transforms (a quoted heading is one word).
levels = (words(system("head -n1 ".data)) - 2) / 5
names = "mUCASER mLCASER mTCASER mMCASER mROT13"
set terminal svg size 1200,800 dynamic font "sans,11" background "white"
set output out
set datafile separator whitespace
# A length that was not run (--benchmark_filter) has no figures.
set datafile missing "0.000"
set key autotitle columnheader
set logscale x 2
set logscale y 2
set xtics ("16" 16, "32" 32, "64" 64, "128" 128, "256" 256, "1 KiB" 1024, "4 KiB" 4096, \
           "16 KiB" 16384, "64 KiB" 65536)
set grid
set key bottom right font ",9" spacing 0.9
set multiplot layout 2,3 title "Throughput (GB/s, both scales logarithmic) against text length, mixed text; ".machine
do for [t = 1:5] {
  set title word(names, t)
  set xlabel "bytes"
  set ylabel "GB/s"
  plot data using 1:2 with linespoints lw 2 dt 2 lc rgb "black", \
       for [k = 1:levels] '' using 1:(column(2 + (t - 1) * levels + k)) with linespoints \
         title columnhead(2 + (t - 1) * levels + k)
}
unset multiplot
