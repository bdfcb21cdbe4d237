!region File Declaration
Facturas             FILE,DRIVER('TOPSPEED'),PRE(FAC)   !Comprobantes
FAC:PorNumero            KEY(FAC:Numero),PRIMARY
Record                   RECORD,PRE()
Numero                      LONG            !Numero interno
Fecha                       LONG
Cliente                     LONG
                         END
                     END
!endregion
