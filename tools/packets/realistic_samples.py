#!/usr/bin/env python3
"""Prints the rows of RealisticSamples.cpp: raw readings of the thirty sensor
types and the values the server must decode from them. The conversions are
restated here in Python floats (IEEE doubles), in the order and with the
literals of the conversion formulas, so the values come from outside the decoder."""


import math
def u16(d,i): return d[i]*256+d[i+1]
def u32(d,i): return ((d[i]*256+d[i+1])*256+d[i+2])*256+d[i+3]

def sht(d):
    T = float((d[0]<<6)+(d[1]>>2))/100 - 39.6
    S = float(((((d[1]&3)<<8)+d[2])<<2)+(d[3]>>6))
    RH = ((0.0405*S - 4) - (S*2.8e-06)*S) + (S*8e-05 + 0.01)*(T - 25)
    return [T, RH]
def vp3(d):
    E = u16(d,0)/100; T = u16(d,2)/10
    Es = math.exp(17.502*T/(T+240.97))*0.611
    return [T, E/Es*100, E]
def anemo(d):
    return [u16(d,0)/1600*3600/60*1.6093/3.6, u16(d,2)*360/4095]
def vane(cnt, west):
    A = math.acos(cnt*2/4095 - 1)*360/6.2831854
    return 360 - A if west else A
def anemomean(d):
    R = u16(d,0)
    return [vane(R & 0x7FFF, R & 0x8000), u16(d,2)*3600/600*1.6093/1600/3.6]
def anemominmax(d):
    F = d[0]>>7; D = ((d[0]&0x7F)<<5)+(d[1]>>3); A=((d[1]&7)<<10)+(d[2]<<2)+(d[3]>>6)
    Pf=((d[3]&0x3F)<<5)+(d[4]>>3); Ps=((d[4]&7)<<8)+d[5]
    mean = A*0.015625
    slow = 0.0 if Ps in (0,2047) else 1024/Ps
    fast = mean if Pf in (0,2047) else 1024/Pf
    mn = slow if slow <= mean else mean
    mx = fast if fast >= mean else mean
    return [mean*3.6, mn*3.6, mx*3.6, vane(D, F)]
def rain(d): return [u16(d,0)*0.254]
def solar(d): return [u16(d,0)*2.5/4095*1000/1.67*6/5]
def solarq3(d): return [u16(d,0)*3/4095*1000/1.67]
def solarq3int(d): return [u16(d,0)*2.5/4095*21/20*1000/1.67]
def sp212(d): return [u16(d,0)*2.5/4.095*0.5]
def ms5540(d):
    r=u16(d,0); R = r if r<=1000 else r-65536
    return [R/10, u16(d,2)/10]
def micsoz(d): return [u16(d,0)/10-40, float(u16(d,2))]
def msg3003(d):
    r=u16(d,0); return [0.0 if r==0 else (5734/r-1)*220]
def telaire(d): return [u16(d,0)*2.5/4095*1000]
def tnx(d): return [u16(d,0)*0.0625-273.15, u16(d,2)*0.0625-273.15]
def sr50a(d): return [((d[0]<<6)+(d[1]>>2))/10, float(((d[1]&3)<<8)+d[2])]
def hs10(d):
    X=u16(d,0)*2.5/8.19
    return [((2.97e-09*X)*X)*X - (X*7.37e-06)*X + X*0.00669 - 1.92]
def te5(d):
    R=u16(d,0); Rt = R if R<=900 else (R-900)*5+900
    C=u16(d,4); Cc = C if C<=700 else C*5-3500+700
    return [(Rt-400)/10, u16(d,2)/50, Cc/100]
def tm5(d):
    P=u16(d,2)/50
    return [(u16(d,0)-400)/10, (((4.3e-06*P)*P)*P - (P*0.00055)*P + P*0.0292 - 0.053)*100]
def ectm(d): return [(u16(d,0)-400)/10, (u16(d,2)*0.00104-0.5)*100]
def mps1(d): return [u16(d,0)*2500/4095]
def ctd(d):
    out=[]
    for i,scale in ((0,None),(2,10),(4,None)):
        r=u16(d,i); m=float(r&0x7FFF); neg = bool(r&0x8000)
        if scale is None: out.append(-m if neg else m)
        else: out.append(m/-10 if neg else m/10)
    return out
def counter(d): return [float(u16(d,0))]
def snapwell(d): return [u16(d,0)*2.5/4095]
def q1(d):
    N=(d[0]<<4)+d[1]; return [(N*156)*2.5/4095/56]
def q3(d):
    v=(u16(d,0)*162)*2.5/4095/62; c=u16(d,2)*2.5/4095*1000/22
    if len(d)==8:
        s = 4294967295.0 if u32(d,4)==4294967295 else u32(d,4)*0.0009765625
    else: s=4294967295.0
    return [v,c,s]
def q520(d):
    return [((d[0]<<4)+(d[1]>>4))*2.4*2.5/4095, (((d[1]&0x0F)<<8)+d[2])*6.12*2.5/4095+0.242, u32(d,6)*0.0009765625]
def q523(d):
    return [(((d[0]<<4)+d[1])*6)*2.5/4095, u32(d,5)*0.0009765625]

CONV = {1:q520,2:sht,3:anemo,4:solar,5:rain,6:tnx,7:ectm,8:mps1,9:te5,10:anemomean,12:q523,16:tm5,17:snapwell,
19:hs10,20:sp212,21:sht,25:q3,30:anemominmax,31:rain,32:vp3,35:solarq3,40:solarq3int,108:counter,111:telaire,
112:ms5540,113:micsoz,114:msg3003,123:sr50a,137:q1,159:ctd}

def lit(x):
    if x != x: return "std::nan(\"\")"
    if x == 0 and math.copysign(1,x) < 0: return "-0.0"
    r = repr(x)
    if 'e' not in r and '.' not in r and 'inf' not in r: r += '.0'
    return r

def b16(v): return [v>>8, v&0xFF]
def b32(v): return [(v>>24)&255,(v>>16)&255,(v>>8)&255,v&255]
def sht_bytes(tcount, s):
    # 14-bit temperature count, 12-bit humidity count
    return [tcount>>6, ((tcount&0x3F)<<2) | (s>>10), (s>>2)&0xFF, (s&3)<<6]
def minmax_bytes(F,D,A,Pf,Ps):
    W=(F<<47)|(D<<35)|(A<<22)|(Pf<<11)|Ps
    return [(W>>(8*(5-i)))&255 for i in range(6)]
S = [
 # sid, index, bytes, description
 (1, 0, [0xAF,0x0C,0xEB,0,0,0]+b32(7340032), "Q5 station: 4.10 V cell, 12.6 V supply, 7168 free"),
 (2, 0, sht_bytes(6090, 1995), "21.3 C air, about 65 % humidity"),
 (3, 0, b16(179)+b16(2559)+[0], "3 m/s from south-west"),
 (4, 0, b16(1026), "about 450 W/m2"),
 (5, 0, b16(3), "three tips of the bucket"),
 (6, 0, b16(4610)+b16(4699), "15 C surface under 20.5 C air"),
 (7, 1, b16(542)+b16(721)+[0], "14.2 C soil, about 25 %"),
 (8, 2, b16(164), "matric potential"),
 (9, 0, b16(542)+b16(1230)+b16(85), "14.2 C soil, 24.6 moisture, 0.85 conductivity"),
 (10, 0, b16(0x8000|1400)+b16(1250), "mean wind from the west half"),
 (12, 0, [214,16,0,0,0]+b32(2097152), "Q5 station: 12.6 V, 2048 free"),
 (16, 3, b16(531)+b16(850), "13.1 C soil, about 30 %"),
 (17, 0, b16(1966)+[0,0], "daylight for the camera"),
 (19, 4, b16(2700), "soil water content, about 0.25"),
 (20, 0, b16(1474), "about 450 W/m2"),
 (21, 1, sht_bytes(6150, 1840), "21.9 C air, about 60 %"),
 (25, 0, b16(7899)+b16(1261)+b32(15728640), "Q3 station: 12.6 V, 35 mA, 15360 free"),
 (30, 0, minmax_bytes(0, 2900, 205, 168, 683), "3.2 m/s mean, gusts 6.1 m/s"),
 (31, 0, b16(42)+[0,0], "10.7 mm since midnight"),
 (32, 0, b16(165)+b16(213), "21.3 C, 1.65 kPa vapour"),
 (35, 0, b16(937), "about 410 W/m2"),
 (40, 0, b16(1140), "about 440 W/m2"),
 (108, 0, b16(17), "17 events"),
 (111, 0, b16(680), "415 ppm CO2"),
 (112, 0, b16(213)+b16(10132), "21.3 C, 1013.2 hPa"),
 (113, 0, b16(613)+b16(38), "21.3 C, ozone 38"),
 (114, 0, b16(4852), "ozone about 40"),
 (123, 0, [23, 208, 162], "152.4 to the snow surface, quality 162"),
 (137, 0, [130, 96, 0, 0, 0], "Q1 station: 3.7 V"),
 (159, 0, b16(1250)+b16(124)+b16(480), "1250 mm deep, 12.4 C, 480 conductivity"),
]

if __name__ == '__main__':
    rows=[]
    for sid, idx, d, what in S:
        vals = CONV[sid](d)
        data = ', '.join('0x%02X'%x for x in d)
        v = ', '.join(lit(x) for x in vals)
        rows.append('        {%d, %d, {%s},\n         {%s},\n         "%s"},' % (sid, idx, data, v, what))
    print('\n'.join(rows))
