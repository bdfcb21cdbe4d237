   PROGRAM

   INCLUDE('ABERROR.INC'),ONCE

   MAP
   END

SilentRunning        BYTE(0)

!region File Declaration
Clientes             FILE,DRIVER('MSSQL','/TRUSTEDCONNECTION=True'),OWNER(GLO:Conexion),NAME('dbo.Clientes'),PRE(CLI),BINDABLE,CREATE,THREAD !Maestro
CLI:PK_Clientes          KEY(CLI:Codigo),NAME('PK_Clientes'),NOCASE,OPT,PRIMARY
CLI:PorNombre            KEY(CLI:RazonSocial),DUP,NOCASE
Record                   RECORD,PRE()
Codigo                      LONG,NAME('codigo')
RazonSocial                 STRING(60),NAME('razon_social')
Alta                        STRING(8)
Alta_Grupo                  GROUP,OVER(Alta)
Alta_DATE                     DATE
Alta_TIME                     TIME
                            END
                         END
                     END

ClientesAlias        FILE,DRIVER('MSSQL','/TRUSTEDCONNECTION=True'),OWNER(GLO:Conexion),NAME('dbo.Clientes'),PRE(CLA),BINDABLE,CREATE,THREAD
CLA:PK_Clientes          KEY(CLA:Codigo),NAME('PK_Clientes'),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG,NAME('codigo')
RazonSocial                 STRING(60),NAME('razon_social')
                         END
                     END

Pedidos              FILE,DRIVER('TOPSPEED'),NAME('Pedidos.tps'),PRE(PED),CREATE,BINDABLE,THREAD
PED:PorNumero            KEY(PED:Numero),NOCASE,OPT,PRIMARY
PED:PorCliente           KEY(PED:Cliente,-PED:Fecha),DUP,NOCASE
PED:Notas                MEMO(2000)
Record                   RECORD,PRE()
Numero                      LONG
Cliente                     LONG
Fecha                       DATE
Importe                     DECIMAL(11,2)
                         END
                     END
!endregion

   CODE
