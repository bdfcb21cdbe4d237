!region File Declaration
T00000               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00001               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00002               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00003               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00004               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00005               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00006               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00007               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00008               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00009               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00010               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00011               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00012               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00013               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00014               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00015               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00016               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00017               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00018               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00019               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00020               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00021               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00022               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00023               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00024               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00025               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00026               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00027               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00028               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00029               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00030               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00031               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00032               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00033               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00034               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00035               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00036               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00037               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00038               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00039               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00040               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00041               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00042               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00043               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00044               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00045               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00046               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00047               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00048               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00049               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00050               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00051               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00052               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00053               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00054               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00055               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00056               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00057               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00058               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00059               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00060               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00061               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00062               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00063               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00064               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00065               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00066               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00067               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00068               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00069               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00070               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00071               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00072               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00073               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00074               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00075               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00076               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00077               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00078               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00079               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00080               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00081               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00082               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00083               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00084               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00085               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00086               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00087               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00088               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00089               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00090               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00091               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00092               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00093               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00094               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00095               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00096               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00097               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00098               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00099               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00100               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00101               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00102               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00103               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00104               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00105               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00106               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00107               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00108               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00109               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00110               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00111               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00112               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00113               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00114               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00115               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00116               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00117               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00118               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00119               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00120               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00121               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00122               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00123               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00124               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00125               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00126               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00127               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00128               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00129               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00130               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00131               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00132               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00133               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00134               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00135               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00136               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00137               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00138               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00139               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00140               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00141               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00142               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00143               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00144               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00145               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00146               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00147               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00148               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00149               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
!endregion
!region File Declaration
T00001               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00002               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00003               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00004               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00005               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00006               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00007               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00008               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00009               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00011               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00012               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00013               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00014               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00015               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00016               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00017               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00018               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00019               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00021               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00022               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00023               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00024               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00025               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00026               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00027               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00028               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00029               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00031               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00032               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00033               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00034               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00035               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00036               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00037               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00038               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00039               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00041               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00042               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00043               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00044               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00045               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00046               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00047               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00048               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00049               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00051               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00052               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00053               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00054               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00055               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00056               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00057               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00058               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00059               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00061               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00062               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00063               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00064               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00065               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00066               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00067               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00068               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00069               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00071               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00072               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00073               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00074               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00075               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00076               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00077               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00078               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00079               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00081               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00082               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00083               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00084               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00085               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00086               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00087               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00088               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00089               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00091               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00092               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00093               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00094               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00095               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00096               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00097               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00098               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00099               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00101               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00102               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00103               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00104               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00105               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00106               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00107               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00108               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00109               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00111               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00112               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00113               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00114               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00115               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00116               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00117               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00118               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00119               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00121               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00122               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00123               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00124               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00125               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00126               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00127               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00128               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00129               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00131               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00132               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00133               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00134               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00135               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00136               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00137               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00138               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00139               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00141               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00142               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00143               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00144               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00145               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00146               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00147               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00148               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
T00149               FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
!endregion
