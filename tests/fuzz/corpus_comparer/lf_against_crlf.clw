!region File Declaration
Facturas             FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
!endregion
!region File Declaration
Facturas             FILE,DRIVER('TOPSPEED'),PRE(FAC)
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG
                         END
                     END
