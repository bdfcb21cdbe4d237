   PROGRAM

   INCLUDE('ABERROR.INC'),ONCE
   INCLUDE('ABFILE.INC'),ONCE

   MAP
   END

!region File Declaration
CLIENTES             FILE,DRIVER('MSSQL'),NAME('dbo.Clientes'),OWNER(GLO:Conexion),PRE(CLI),BINDABLE,THREAD
CLI:PK_Clientes          KEY(CLI:Codigo),NOCASE,OPT,PRIMARY !PK_Clientes         
CLI:K_Nombre             KEY(CLI:Nombre),DUP,NOCASE        !K_Nombre            
Record                   RECORD,PRE()
Codigo                      LONG                           !Codigo              
Nombre                      STRING(60)                     !Nombre              
Alta                        STRING(8)                      !Alta                
Alta_GROUP                  GROUP,OVER(CLI:Alta)
Alta_DATE                     DATE
Alta_TIME                     TIME
                            END
Saldo                       DECIMAL(14,2)                  !Saldo               
                         END
                     END

VISTAPEDIDOSCLIENTES FILE,DRIVER('MSSQL'),NAME('dbo.VistaPedidosClientes'),OWNER(GLO:Conexion),PRE(VPC),BINDABLE,THREAD
VPC:PK_VistaPedidos      KEY(VPC:Pedido),NOCASE,OPT,PRIMARY !PK_VistaPedidos     
Record                   RECORD,PRE()
Pedido                      LONG                           !Pedido              
Cliente                     LONG                           !Cliente             
Fecha                       STRING(8)                      !Fecha               
Fecha_GROUP                 GROUP,OVER(VPC:Fecha)
Fecha_DATE                    DATE
Fecha_TIME                    TIME
                            END
Importe                     DECIMAL(14,2)                  !Importe             
                         END
                     END

VISTAPEDIDOSCLIENTES_ALIAS FILE,DRIVER('MSSQL'),NAME('dbo.VistaPedidosClientes'),OWNER(GLO:Conexion),PRE(VPA),BINDABLE,THREAD
VPA:PK_VistaPedidos      KEY(VPA:Pedido),NOCASE,OPT,PRIMARY !PK_VistaPedidos     
VPA:K_Cliente            KEY(VPA:Cliente),DUP,NOCASE       !K_Cliente           
Record                   RECORD,PRE()
Pedido                      LONG                           !Pedido              
Cliente                     LONG                           !Cliente             
Importe                     DECIMAL(14,2)                  !Importe             
                         END
                     END

HIS_MOVIMIENTO_STOCK_A FILE,DRIVER('MSSQL'),NAME('dbo.HisMovimientoStockA'),OWNER(GLO:Conexion),PRE(HMA),BINDABLE,THREAD
HMA:PK_HisMovA           KEY(HMA:Id),NOCASE,OPT,PRIMARY    !PK_HisMovA          
HMA:K_Articulo           KEY(HMA:Articulo,HMA:Fecha),DUP,NOCASE !K_Articulo          
HMA:K_Fecha              KEY(-HMA:Fecha),DUP               !K_Fecha             
Record                   RECORD,PRE()
Id                          LONG                           !Id                  
Articulo                    STRING(20)                     !Articulo            
Fecha                       LONG                           !Fecha               
Cantidad                    DECIMAL(12,3)                  !Cantidad            
                         END
                     END

HIS_MOVIMIENTO_STOCK_B FILE,DRIVER('MSSQL'),NAME('dbo.HisMovimientoStockB'),OWNER(GLO:Conexion),PRE(HMB),BINDABLE,THREAD
HMB:PK_HisMovB           KEY(HMB:Id),NOCASE,OPT,PRIMARY    !PK_HisMovB          
Record                   RECORD,PRE()
Id                          LONG                           !Id                  
Articulo                    STRING(20)                     !Articulo            
Deposito                    SHORT                          !Deposito            
Fecha                       LONG                           !Fecha               
Cantidad                    DECIMAL(12,3)                  !Cantidad            
Costo                       DECIMAL(14,4)                  !Costo               
Usuario                     STRING(20)                     !Usuario             
                         END
                     END

VISTAPEDIDOSCLIENTES_HIST FILE,DRIVER('MSSQL'),NAME('dbo.VistaPedidosClientesHist'),OWNER(GLO:Conexion),PRE(VPH),BINDABLE,THREAD
VPH:PK_VistaPedidos      KEY(VPH:Pedido),NOCASE,OPT,PRIMARY !PK_VistaPedidos     
Record                   RECORD,PRE()
Pedido                      LONG                           !Pedido              
Cerrado                     STRING(8)                      !Cerrado             
                         END
                     END

!endregion

   CODE
  GlobalErrors.Init
